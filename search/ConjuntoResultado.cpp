/*
 * Runs one statement, copies its whole result into memory and serves it as a read-and-display
 * table model. Both ways of opening go through executar, which closes the model, gathers names,
 * types and values in local lists and moves them into the members only after the transaction has
 * been concluded, so a failure leaves the model closed. The values lie in one flat list, row after
 * row, and every cell access computes its place from the number of fields. Display text is made on
 * demand by textoDoValor, while the edit role hands out the stored value.
 */
#include "search/ConjuntoResultado.h"

#include "framework/ObjetosModulo.h"
#include "session/Consulta.h"
#include "session/MapeamentoTipos.h"
#include "session/Transacao.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace pe {

namespace {

// The mapped kind is asked first and the driver's own type only when the mapping is Original: a
// column mapped as Data is a date even if the driver reports text. Every other mapped kind counts
// as a number. Driver types not listed, such as a boolean or a time, count as text.
TipoCampo tipoDoCampo(const QSqlField& campo, TipoMapeado mapeado) {
    switch (mapeado) {
    case TipoMapeado::Data:
    case TipoMapeado::DataHora:
        return TipoCampo::Data;
    case TipoMapeado::Original:
        break;
    default:
        return TipoCampo::Numero;
    }
    switch (campo.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TipoCampo::Data;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoCampo::Numero;
    default:
        return TipoCampo::Texto;
    }
}

} // namespace

void ConjuntoResultado::abrir(Conexao& conexao, const QString& sql) {
    executar(conexao, sql, true);
}

// The statement is still executed on the server; only the reading of its rows is left out.
void ConjuntoResultado::abrirSoCampos(Conexao& conexao, const QString& sql) {
    executar(conexao, sql, false);
}

void ConjuntoResultado::executar(Conexao& conexao, const QString& sql, bool lerLinhas) {
    // Closing first means that any throw below leaves an empty, closed model instead of the
    // previous result.
    fechar();
    QStringList nomes;
    QList<TipoCampo> tipos;
    QList<QVariant> valores;
    int linhas = 0;
    // Its own transaction on PostgreSQL, begun with the session setup; the query is gone before
    // it ends.
    Transacao unidade(conexao);
    {
        conexao.exigirUmComando(sql);
        QSqlQuery query(conexao.banco());
        // Must be set before exec. One pass forward is enough, since every value is copied into
        // the list.
        query.setForwardOnly(true);
        query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        // Plain exec, not prepare: the text is run as it stands, with no placeholder rewriting
        // inside the caller's statement or the typed literals.
        if (!query.exec(sql))
            throw ErroBanco(conexao.mensagemDeFalha(query.lastError()));
        const QSqlRecord registro = query.record();
        const int n = registro.count();
        const std::vector<ColunaMapeada> mapa = mapearColunas(query);
        // Holds only the two date kinds; a column with any other mapping stays Original here and
        // its values go to converter as such.
        std::vector<TipoMapeado> datas(static_cast<size_t>(n), TipoMapeado::Original);
        for (int i = 0; i < n; ++i) {
            nomes.append(registro.fieldName(i));
            const TipoMapeado mapeado = mapa.at(static_cast<size_t>(i)).tipo;
            tipos.append(tipoDoCampo(registro.field(i), mapeado));
            if (mapeado == TipoMapeado::Data || mapeado == TipoMapeado::DataHora)
                datas[static_cast<size_t>(i)] = mapeado;
        }
        while (lerLinhas && query.next()) {
            for (int i = 0; i < n; ++i)
                valores.append(converter(query.value(i), datas[static_cast<size_t>(i)]));
            ++linhas;
        }
        // next() returns false both at the end of the rows and on a failed fetch, so a result cut
        // short is told apart only here.
        if (query.lastError().isValid())
            throw ErroBanco(conexao.mensagemDeFalha(query.lastError()));
    }
    unidade.concluir();
    beginResetModel();
    nomes_ = std::move(nomes);
    tipos_ = std::move(tipos);
    valores_ = std::move(valores);
    linhas_ = linhas;
    aberto_ = true;
    endResetModel();
}

void ConjuntoResultado::fechar() {
    beginResetModel();
    nomes_.clear();
    tipos_.clear();
    valores_.clear();
    linhas_ = 0;
    aberto_ = false;
    endResetModel();
}

int ConjuntoResultado::indiceCampo(const QString& nome) const {
    for (int i = 0; i < nomes_.size(); ++i)
        if (nomes_.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// With 3 fields, row 2 and field 1 are at 2 * 3 + 1 = 7. The indices are not checked: callers must
// stay below linhas() and campos().
const QVariant& ConjuntoResultado::valor(int linha, int campo) const {
    return valores_.at(static_cast<qsizetype>(linha) * nomes_.size() + campo);
}

// Changes the copy in memory and tells the views about that one cell; tipos_ stays as it was,
// whatever type the new value has.
void ConjuntoResultado::definirValor(int linha, int campo, const QVariant& valor) {
    valores_[static_cast<qsizetype>(linha) * nomes_.size() + campo] = valor;
    const QModelIndex i = index(linha, campo);
    Q_EMIT dataChanged(i, i);
}

// A table has no children, so a valid parent has no rows.
int ConjuntoResultado::rowCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : linhas_;
}

int ConjuntoResultado::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : campos();
}

QVariant ConjuntoResultado::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid())
        return {};
    if (papel == Qt::DisplayRole)
        return textoDoValor(valor(indice.row(), indice.column()));
    if (papel == Qt::EditRole)
        return valor(indice.row(), indice.column());
    return {};
}

QVariant ConjuntoResultado::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao < nomes_.size())
        return nomes_.at(secao);
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

QString textoDoValor(const QVariant& valor) {
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale local;
        local.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. The decimal
        // sign follows the default locale.
        return local.toString(valor.toDouble(), 'g', 15);
    }
    case QMetaType::QDate:
        return valor.toDate().toString(formatoDataCurta());
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        const QString data = momento.date().toString(formatoDataCurta());
        // A moment at exactly midnight shows as the date alone, like a column without a time.
        if (momento.time() == QTime(0, 0))
            return data;
        return data + QLatin1Char(' ') + momento.time().toString(QStringLiteral("HH:mm:ss"));
    }
    default:
        return valor.toString();
    }
}

} // namespace pe
