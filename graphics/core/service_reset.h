// For tests only: puts the random generator and the input queues back to the
// state they have when a process starts. No program calls these.
#pragma once

namespace graphics {

void resetRandomForTests();
void resetInputQueuesForTests();

}  // namespace graphics
