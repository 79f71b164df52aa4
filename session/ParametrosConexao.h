#pragma once
// An ordered NAME=VALUE parameter list whose names are matched without regard to letter case:
// a name that exists is overwritten in place, a new one is appended.

#include <QList>
#include <QPair>
#include <QString>

namespace pe {

class ParametrosConexao {
public:
    bool contem(const QString& nome) const;
    QString valor(const QString& nome) const; // empty when missing
    // Returns true when the list changed.
    bool definir(const QString& nome, const QString& valor);
    bool remover(const QString& nome);
    const QList<QPair<QString, QString>>& itens() const { return itens_; }
    void substituirPor(const ParametrosConexao& outra) { itens_ = outra.itens_; }

private:
    QList<QPair<QString, QString>> itens_;
};

} // namespace pe
