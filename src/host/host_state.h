#pragma once
// The host layer's piece of the process state (support/process_piece.h): the callbacks the host
// handed over, the converted value buffer kept between calls and the services in use.
// StartHostState at load, EndHostState at unload; nothing else of the host layer lives for the
// process.
void StartHostState();
void EndHostState();
