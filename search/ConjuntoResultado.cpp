#include "search/ConjuntoResultado.h"

#include "session/Consulta.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace pe {

void ConjuntoResultado::abrir(QSqlDatabase banco, const QString& sql) {
    executar(banco, sql, true);
}

void ConjuntoResultado::abrirSoCampos(QSqlDatabase banco, const QString& sql) {
    executar(banco, sql, false);
}

void ConjuntoResultado::executar(QSqlDatabase banco, const QString& sql, bool lerLinhas) {
    fechar();
    QStringList nomes;
    QList<QVariant> valores;
    int linhas = 0;
    {
        QSqlQuery query(banco);
        query.setForwardOnly(true);
        query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        // Plain exec, not prepare: the text is run as it stands, with no placeholder rewriting
        // inside the caller's statement or the typed literals.
        if (!query.exec(sql))
            throw ErroBanco(query.lastError().text());
        const QSqlRecord registro = query.record();
        const int n = registro.count();
        for (int i = 0; i < n; ++i)
            nomes.append(registro.fieldName(i));
        while (lerLinhas && query.next()) {
            for (int i = 0; i < n; ++i)
                valores.append(query.value(i));
            ++linhas;
        }
        if (query.lastError().isValid())
            throw ErroBanco(query.lastError().text());
    }
    beginResetModel();
    nomes_ = std::move(nomes);
    valores_ = std::move(valores);
    linhas_ = linhas;
    aberto_ = true;
    endResetModel();
}

void ConjuntoResultado::fechar() {
    beginResetModel();
    nomes_.clear();
    valores_.clear();
    linhas_ = 0;
    aberto_ = false;
    endResetModel();
}

int ConjuntoResultado::indiceCampo(const QString& nome) const {
    for (int i = 0; i < nomes_.size(); ++i) {
        if (nomes_.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const QVariant& ConjuntoResultado::valor(int linha, int campo) const {
    return valores_.at(static_cast<qsizetype>(linha) * nomes_.size() + campo);
}

void ConjuntoResultado::definirValor(int linha, int campo, const QVariant& valor) {
    valores_[static_cast<qsizetype>(linha) * nomes_.size() + campo] = valor;
    const QModelIndex i = index(linha, campo);
    Q_EMIT dataChanged(i, i);
}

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
        return local.toString(valor.toDouble(), 'g', 15);
    }
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        const QString data = momento.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (momento.time() == QTime(0, 0))
            return data;
        return data + QLatin1Char(' ') + momento.time().toString(QStringLiteral("HH:mm:ss"));
    }
    default:
        return valor.toString();
    }
}

} // namespace pe
