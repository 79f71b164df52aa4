#pragma once
// Data pipelines: the rows a report body moves through, with fields found by name regardless of
// letter case.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <vector>

namespace pe::relatorio {

class Pipeline {
public:
    virtual ~Pipeline() = default;

    virtual int contagem() const = 0;
    virtual int posicao() const = 0;
    // Any position is accepted; past the last row the pipeline is at its end.
    virtual void irPara(int linha) = 0;
    // The field of the current row; an empty value at the end. An unknown name is an error.
    virtual QVariant campo(const QString& nome) const = 0;

    void primeiro() { irPara(0); }
    void proximo() { irPara(posicao() + 1); }
    bool fim() const { return posicao() >= contagem(); }
};

// Rows held in memory, such as a query result read to its end.
class PipelineMemoria : public Pipeline {
public:
    explicit PipelineMemoria(const QList<QVariantMap>& linhas = {});
    explicit PipelineMemoria(QList<QVariantMap>&& linhas);

    // Replaces the rows (a band event may reload a sub-report's data this way) and goes to the
    // first row. Rows handed over whose names are upper case already are kept, not copied.
    void definirLinhas(const QList<QVariantMap>& linhas);
    void definirLinhas(QList<QVariantMap>&& linhas);

    int contagem() const override { return static_cast<int>(linhas_.size()); }
    int posicao() const override { return posicao_; }
    void irPara(int linha) override;
    QVariant campo(const QString& nome) const override;

private:
    std::vector<QVariantMap> linhas_; // keys in upper case
    int posicao_ = 0;
};

} // namespace pe::relatorio
