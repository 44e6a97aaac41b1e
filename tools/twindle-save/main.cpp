/*
 * Passes the command line and standard streams to the save tool.
 */
#include <iostream>
#include <span>

#include "save_tool.h"

int main(int argc, char** argv) {
  return twindle::RunSaveTool(std::span(argv, static_cast<std::size_t>(argc)), std::cout,
                              std::cerr);
}
