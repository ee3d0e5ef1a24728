/*
 * Cuts an address's query into raw pairs and looks one up by name; with duplicate names the first
 * wins.
 */
#include "login/query_pairs.h"

namespace vintra {

QList<QueryPair> SplitQueryPairs(const QString& address) {
  const qsizetype start = address.indexOf(u'?');
  if (start < 0) return {};
  const qsizetype fragment = address.indexOf(u'#', start);
  // For "x?a=1#b", start is 1 and fragment 5, so mid(2, 3) gives "a=1". Length -1 takes the rest.
  const QString query = address.mid(start + 1, fragment < 0 ? -1 : fragment - start - 1);
  QList<QueryPair> pairs;
  for (const QString& piece : query.split(u'&')) {
    const qsizetype equals = piece.indexOf(u'=');
    if (equals < 0) continue;
    pairs.append({piece.left(equals), piece.mid(equals + 1)});
  }
  return pairs;
}

std::optional<QString> QueryValue(const QList<QueryPair>& pairs, const QString& name) {
  for (const QueryPair& pair : pairs) {
    if (pair.name == name) return pair.value;
  }
  return std::nullopt;
}

}  // namespace vintra
