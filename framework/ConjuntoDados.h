#pragma once
// The small data set model the window services work on: fields with the flags that say how a
// column takes part in generated INSERT, UPDATE and WHERE clauses.

#include <QFlags>
#include <QString>

#include <vector>

namespace pe {

enum FlagProvedor {
    pfInUpdate = 0x1, // written by generated INSERT and UPDATE statements
    pfInWhere = 0x2,  // used in the WHERE clause that finds the row again
    pfInKey = 0x4,    // part of the row key
    pfHidden = 0x8,
};
Q_DECLARE_FLAGS(FlagsProvedor, FlagProvedor)
Q_DECLARE_OPERATORS_FOR_FLAGS(FlagsProvedor)

struct CampoDados {
    QString nome;
    FlagsProvedor ProviderFlags = FlagsProvedor(pfInUpdate) | pfInWhere;
    bool Required = false;
};

class ConjuntoDados {
public:
    ConjuntoDados() = default;
    explicit ConjuntoDados(std::vector<CampoDados> campos) : campos_(std::move(campos)) {}

    std::vector<CampoDados>& campos() { return campos_; }
    const std::vector<CampoDados>& campos() const { return campos_; }

    // Raises pe::Erro when the data set has no field of that name (exact comparison).
    CampoDados& FieldByName(const QString& nome);

private:
    std::vector<CampoDados> campos_;
};

} // namespace pe
