#pragma once

#include <QList>

namespace vintra::bench {

// A process and every process under it, read from /proc: the browser engine's helper processes
// count with the program that started them.
QList<int> ProcessTree(int root);

// User and system time of the tree's processes, in clock ticks.
long long TreeTicks(int root);

// The tree's proportional set size, in MiB: shared pages count in part, as the processes share them.
double TreePssMb(int root);

}  // namespace vintra::bench
