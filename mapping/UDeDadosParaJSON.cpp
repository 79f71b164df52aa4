/*
 * Builds a mapping entry by copying both column names and the value kind as given, without checks.
 */
#include "mapping/UDeDadosParaJSON.h"

namespace pe {

TDeDadosParaJSON::TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI),
      FTipoDoCampoJSON(ATipoDoCampoJSon) {}

} // namespace pe
