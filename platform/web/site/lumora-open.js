// lumora on a page: the picture or animation comes from a file the user picks
// or drops, written into the program's file system and named on its command
// line, as the desktop viewer takes it.
'use strict';

window.palette8Module = { noInitialRun: true };

window.palette8Open = function (name, bytes) {
  const leaf = '/' + name.replace(/[\/\\]/g, '_');
  Module.FS.writeFile(leaf, bytes);
  document.getElementById('palette8-open').hidden = true;
  Module.callMain([leaf]);
};

function openFile(file) {
  if (!file) return;
  file.arrayBuffer().then((buffer) => window.palette8Open(file.name, new Uint8Array(buffer)));
}

document.getElementById('palette8-file').addEventListener('change', (event) => openFile(event.target.files[0]));
const drop = document.getElementById('palette8-drop');
drop.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('over'); });
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  openFile(event.dataTransfer.files[0]);
});
