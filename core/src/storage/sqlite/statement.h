#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/json.h"
#include "storage/sqlite/error.h"
#include "storage/sqlite/parameter.h"

struct sqlite3_stmt;

namespace corvane::storage::sqlite {

// A prepared statement, and the cursor over its rows. It must not outlive its connection.
//
// Columns are read strictly, where SQLite would convert: a text needs TEXT, an integer an INTEGER
// that fits, a bool an INTEGER, a double a REAL or an INTEGER, bytes a BLOB and a record its JSON
// as TEXT. Only a `std::optional` takes NULL. Anything else is an error that names the column. A
// `Parameter` takes any value as it stands, to be bound again; a blob is only viewed, until the
// current row ends.
class Statement {
 public:
  // Rewinds the statement and copies in one parameter for each placeholder, no more and no fewer.
  StoreStatus bind(std::span<const Parameter> parameters);

  // Moves to the next row; false once there is none, and from then on.
  StoreResult<bool> next();

  // Runs the statement to its end with these arguments. May be called any number of times.
  template <typename... Arguments>
  StoreStatus execute(const Arguments&... arguments) {
    TRY(bind(std::vector<Parameter>{to_parameter(arguments)...}));
    return finish();
  }

  // A std::string_view of a text ends with the current row.
  template <typename T>
  StoreResult<T> column(int index) const;

  // From now on a text must also be valid UTF-8, as it must in rows from a file made elsewhere.
  void require_utf8() { require_utf8_ = true; }

  // Reads the current row's columns into `targets`, from left to right, up to the first failure.
  template <typename... Targets>
  StoreStatus scan(Targets&... targets) const {
    int index = 0;
    StoreStatus outcome;
    ((outcome = scan_column(index++, targets)) && ...);
    return outcome;
  }

  template <typename Row>
  using RowReader = StoreResult<Row> (*)(const Statement&);

  // The next row as `read_row` reads it, or nothing when there is none.
  template <typename Row>
  StoreResult<std::optional<Row>> read_next(RowReader<Row> read_row) {
    if (!TRY(next())) {
      return std::optional<Row>();
    }
    return std::optional<Row>(TRY(read_row(*this)));
  }

  // One row that does not read fails them all.
  template <typename Row>
  StoreResult<std::vector<Row>> read_up_to(size_t limit, RowReader<Row> read_row) {
    std::vector<Row> rows;
    while (rows.size() < limit && TRY(next())) {
      rows.push_back(TRY(read_row(*this)));
    }
    return rows;
  }

  template <typename Row>
  StoreResult<std::vector<Row>> read_all(RowReader<Row> read_row) {
    return read_up_to(SIZE_MAX, read_row);
  }

 private:
  friend class Connection;

  struct Finalizer {
    void operator()(sqlite3_stmt* handle) const;
  };

  explicit Statement(sqlite3_stmt* handle) : handle_(handle) {}

  StoreStatus finish();

  bool is_null(int index) const;
  StoreResult<int64_t> integer(int index) const;
  StoreResult<double> real(int index) const;
  // These two views end with the current row.
  StoreResult<std::string_view> text(int index) const;
  StoreResult<ByteView> blob(int index) const;
  Parameter value(int index) const;

  StoreStatus expect_type(int index, int type) const;
  std::string column_error(int index, std::string_view problem) const;

  // A text goes into the memory that its target holds, so that rows read one after another into
  // the same record do not allocate for every text.
  template <typename T>
  StoreStatus scan_column(int index, T& target) const {
    if constexpr (std::same_as<T, std::string>) {
      target.assign(TRY(text(index)));
    } else if constexpr (std::same_as<T, std::optional<std::string>>) {
      if (is_null(index)) {
        target.reset();
        return {};
      }
      const std::string_view text = TRY(this->text(index));
      target ? target->assign(text) : target.emplace(text);
    } else {
      target = TRY(column<T>(index));
    }
    return {};
  }

  std::unique_ptr<sqlite3_stmt, Finalizer> handle_;
  bool done_ = false;  // Stepped past its end, SQLite would start over.
  bool require_utf8_ = false;
};

template <typename T>
StoreResult<T> Statement::column(int index) const {
  if constexpr (std::same_as<T, Parameter>) {
    return value(index);
  } else if constexpr (is_optional<T>) {
    if (is_null(index)) {
      return T();
    }
    return T(TRY(column<typename T::value_type>(index)));
  } else if constexpr (std::same_as<T, bool>) {
    return TRY(integer(index)) != 0;
  } else if constexpr (std::integral<T>) {
    const int64_t value = TRY(integer(index));
    if (!std::in_range<T>(value)) {
      return fail(column_error(index, "the integer is out of range"));
    }
    return static_cast<T>(value);
  } else if constexpr (std::same_as<T, double>) {
    return real(index);
  } else if constexpr (std::same_as<T, std::string_view>) {
    return text(index);
  } else if constexpr (std::same_as<T, std::string>) {
    return std::string(TRY(text(index)));
  } else if constexpr (std::same_as<T, Bytes>) {
    const ByteView bytes = TRY(blob(index));
    return Bytes(bytes.begin(), bytes.end());
  } else {
    Result<T> record = json::read<T>(TRY(text(index)));
    if (!record) {
      return fail(column_error(index, record.error()));
    }
    return *std::move(record);
  }
}

}  // namespace corvane::storage::sqlite
