#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vintra {

// One name=value pair of an address's query, exactly as written (nothing is decoded).
struct QueryPair {
  QString name;
  QString value;
  bool operator==(const QueryPair&) const = default;
};

// The query of an address (after the first "?", up to a "#") split at "&" and nothing else, each
// piece at its first "=" into name and value. A piece without "=" names no parameter and is left
// out; "err=" is the parameter err with an empty value. No "?" gives no pairs.
QList<QueryPair> SplitQueryPairs(const QString& address);

// The value of the first pair with exactly that name (letter case counts); none when absent.
std::optional<QString> QueryValue(const QList<QueryPair>& pairs, const QString& name);

}  // namespace vintra
