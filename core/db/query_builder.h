// A statement assembled from literal SQL pieces, with every value kept aside
// as a bound parameter: values never become part of the SQL text.
//
//   QueryBuilder query{"SELECT id FROM job WHERE 1 = 1"};
//   if (remote_only) query.push(" AND remote = 1");
//   query.push(" LIMIT ").push_bind(std::int64_t{10});
//   auto ids = TRY(query.fetch_all(pool, decode_id));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/db/execute.h"

namespace marrowin {

class QueryBuilder {
 public:
  using Value = std::variant<std::int64_t, double, std::string>;

  explicit QueryBuilder(std::string_view head) : sql_(head) {}
  QueryBuilder& push(std::string_view sql) {
    sql_ += sql;
    return *this;
  }
  QueryBuilder& push_bind(Value value) {
    sql_ += '?';
    values_.push_back(std::move(value));
    return *this;
  }
  // Another statement's pieces, its values bound where its "?" stand.
  QueryBuilder& push(const QueryBuilder& part) {
    sql_ += part.sql_;
    values_.insert(values_.end(), part.values_.begin(), part.values_.end());
    return *this;
  }

  const std::string& sql() const { return sql_; }
  const std::vector<Value>& values() const { return values_; }

  template <class Decode>
  DbResult<std::vector<DecodedType<Decode>>> fetch_all(const DbPool& pool, Decode decode) const {
    auto conn = TRY(pool.acquire());
    auto stmt = TRY(conn->prepare(sql_));
    for (std::size_t i = 0; i < values_.size(); ++i) {
      const int index = static_cast<int>(i + 1);
      TRY(std::visit([&](const auto& value) { return stmt.bind(index, value); }, values_[i]));
    }
    return decode_rows(stmt, decode);
  }

 private:
  std::string sql_;
  std::vector<Value> values_;
};

}  // namespace marrowin
