// The communication bridge: started by the main tool with its standard input and
// output on pipes; takes no command line.
#include "bridge/ModMain.h"

int main() { return Ponte::ModMain::EseguiPonte(); }
