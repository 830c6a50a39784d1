#pragma once

// The program's entry point, defined by the engine. The process entry (target kha_main) prepares the
// platform and calls it; an error that escapes it ends the program with exit code 1.
class Main
{
public:
    static void main();
};
