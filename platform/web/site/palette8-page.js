// What every page of the web build shares: the canvas scaled to the page by
// whole steps where it fits, and the module's settings, before the program's
// own script starts it.
'use strict';

window.palette8Fit = function (canvas) {
  const fit = () => {
    const width = canvas.width, height = canvas.height;
    if (!width || !height) return;
    const roomX = window.innerWidth - 16, roomY = window.innerHeight - 64;
    const whole = Math.floor(Math.min(roomX / width, roomY / height));
    const scale = document.fullscreenElement === canvas
      ? Math.min(window.screen.width / width, window.screen.height / height)
      : whole >= 1 ? whole : Math.min(roomX / width, roomY / height);
    canvas.style.width = Math.round(width * scale) + 'px';
    canvas.style.height = Math.round(height * scale) + 'px';
  };
  if (!canvas.palette8Fitted) {
    canvas.palette8Fitted = true;
    window.addEventListener('resize', fit);
    document.addEventListener('fullscreenchange', fit);
    new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
  }
  fit();
};

// Presents are counted, and the first one kept, so that a test can wait for
// them and see what the program drew first.
window.palette8Frames = 0;
window.palette8Presented = function (canvas) {
  window.palette8Frames += 1;
  if (window.palette8Frames === 1) {
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    window.palette8FirstFrame = { width: canvas.width, height: canvas.height, data: Array.from(pixels.data) };
  }
};

var Module = Object.assign({
  canvas: document.getElementById('palette8-1'),
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onExit: (code) => { window.palette8ExitCode = code; },
}, window.palette8Module || {});
