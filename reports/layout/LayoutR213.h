#pragma once
// Report R213 on paper: the layout of ppRelatorio (landscape A4, page header with titles, logo and
// company block, one group per product starting on a new page, a sub-report of check lines under
// twelve ruled columns, page footer) and its band logic (logo once per window, section title
// only when it changes).

#include "framework/report/Relatorio.h"
#include "reports/DadosR213.h"

#include <QImage>

#include <functional>
#include <optional>

namespace pe::r213 {

class RelatorioR213 {
public:
    using BuscaLogo = std::function<std::optional<QImage>()>;
    // The check rows of the product group that starts at master row `linha`, already read: the
    // layout never queries the database.
    using IniciaGrupo = std::function<QList<Linha>(int linha, const Linha& primeiraDoGrupo)>;

    // The logo comes from `buscarLogo`, by default the session's GetLogoEmpresa.
    explicit RelatorioR213(BuscaLogo buscarLogo = {});
    RelatorioR213(const RelatorioR213&) = delete;
    RelatorioR213& operator=(const RelatorioR213&) = delete;

    pe::relatorio::Relatorio& ppRelatorio() { return ppRelatorio_; }

    // Starts a run on the master rows already read (Q_Relatorio): empties oldTipo; every product
    // group calls `iniciarGrupo` while the pages are produced.
    void preparar(const QList<Linha>& mestre, IniciaGrupo iniciarGrupo);
    // The same on a whole run read by DadosR213::executar.
    void preparar(const QList<LinhaImpressa>& linhas);

    // Band events.
    void ppHeaderBand1BeforePrint();
    void ppGroupHeaderBand1BeforePrint();
    void ppDetailBand2BeforePrint();
    void ppDetailBand2AfterPrint();

    // True when the run found no master row: nothing to put on paper.
    bool semGrupos() const { return mestre_.isEmpty(); }
    QString oldTipo() const { return oldTipo_; }
    bool logoCarregado() const { return logoCarregado_ == 1; }

private:
    pe::relatorio::Relatorio ppRelatorio_;
    pe::relatorio::PipelineMemoria BDE_Relatorio_;
    pe::relatorio::PipelineMemoria BDE_Registros_;
    QList<Linha> mestre_;
    IniciaGrupo iniciarGrupo_;
    BuscaLogo buscarLogo_;
    QString oldTipo_;
    QString newTipo_;
    int logoCarregado_ = 0; // the image's tag: 1 once the logo was put in, for the window's life
};

// Master or check rows as the engine's pipelines read them.
QList<QVariantMap> paraMapas(const QList<Linha>& linhas);

// What a run that finds nothing tells the person, in place of a blank sheet.
QString mensagemNenhumEmbarque(const ParametrosR213& parametros);

// Reads one run, then produces its report to a PDF file, or as that PDF to a CUPS queue (the
// default one when fila is empty) under the spooler's job name; a run that finds nothing throws
// pe::Erro with mensagemNenhumEmbarque and writes nothing, and so does a queue that refuses the
// job.
void gerarPdfR213(DadosR213& dados, const ParametrosR213& parametros, const QString& arquivo);
void imprimirR213(DadosR213& dados, const ParametrosR213& parametros, const QString& fila,
                  int copias);

} // namespace pe::r213
