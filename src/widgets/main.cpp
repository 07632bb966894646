/*
 * Entry point: returns the widgets program's exit code unchanged.
 */
#include "widgets/widgets_program.h"

int main(int argc, char** argv) {
    return holdara::widgets::runWidgetsProgram(argc, argv);
}
