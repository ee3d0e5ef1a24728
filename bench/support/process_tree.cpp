#include "support/process_tree.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <map>

namespace vintra::bench {

namespace {

// The fields of /proc/<pid>/stat after the command name, which is in parentheses and may hold
// spaces; empty when the process has gone.
QList<QByteArray> StatFields(int pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = stat.readAll();
  return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

std::map<int, int> ParentsOfAllProcesses() {
  std::map<int, int> parents;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const int pid = entry.toInt(&number);
    if (!number) continue;
    const QList<QByteArray> fields = StatFields(pid);
    if (fields.size() > 1) parents[pid] = fields[1].toInt();
  }
  return parents;
}

}  // namespace

QList<int> ProcessTree(int root) {
  const std::map<int, int> parents = ParentsOfAllProcesses();
  QList<int> tree{root};
  for (qsizetype i = 0; i < tree.size(); ++i) {
    for (const auto& [pid, parent] : parents) {
      if (parent == tree[i]) tree.append(pid);
    }
  }
  return tree;
}

long long TreeTicks(int root) {
  long long ticks = 0;
  for (const int pid : ProcessTree(root)) {
    const QList<QByteArray> fields = StatFields(pid);
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    if (fields.size() > 12) ticks += fields[11].toLongLong() + fields[12].toLongLong();
  }
  return ticks;
}

double TreePssMb(int root) {
  long long kb = 0;
  for (const int pid : ProcessTree(root)) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
      if (line.startsWith("Pss:")) kb += line.mid(4).trimmed().split(' ').first().toLongLong();
    }
  }
  return static_cast<double>(kb) / 1024.0;
}

}  // namespace vintra::bench
