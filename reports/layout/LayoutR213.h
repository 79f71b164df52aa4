#pragma once
// Report R213 on paper: the layout of ppRelatorio (landscape A4, page header with titles, logo and
// company block, one group per product starting on a new page, a sub-report of check lines under
// twelve ruled columns, page footer) and its band logic (logo once per window, section title
// only when it changes).

#include "framework/report/Relatorio.h"
#include "reports/DadosR213.h"

#include <QHash>
#include <QImage>

#include <functional>
#include <optional>

namespace pe::r213 {

class RelatorioR213 {
public:
    // The logo of a company, or nothing; an unusable one may throw (the sheet prints without it).
    using BuscaLogo = std::function<std::optional<QImage>(double codigoEmpresa)>;
    // The check rows that master row `linha` prints (those of its own order), already read: the
    // layout never queries the database.
    using RegistrosDaLinha = std::function<QList<Linha>(int linha, const Linha& mestre)>;

    explicit RelatorioR213(BuscaLogo buscarLogo);
    RelatorioR213(const RelatorioR213&) = delete;
    RelatorioR213& operator=(const RelatorioR213&) = delete;

    pe::relatorio::Relatorio& ppRelatorio() { return ppRelatorio_; }

    // Starts a run of company `codigoEmpresa` on the master rows already read (Q_Relatorio):
    // empties oldTipo; every master row calls `registrosDaLinha` while the pages are produced.
    void preparar(const QList<Linha>& mestre, RegistrosDaLinha registrosDaLinha,
                  double codigoEmpresa = 0);
    // The same on a whole run read by DadosR213::executar.
    void preparar(const QList<LinhaImpressa>& linhas, double codigoEmpresa);

    // Band events.
    void ppHeaderBand1BeforePrint();
    void ppDetailBand1BeforePrint();
    void ppDetailBand2BeforePrint();
    void ppDetailBand2AfterPrint();

    // True when the run found no master row: nothing to put on paper.
    bool semGrupos() const { return mestre_.isEmpty(); }
    QString oldTipo() const { return oldTipo_; }
    // True once the logo of this run's company was asked for.
    bool logoCarregado() const { return logosPedidos_.contains(codigoEmpresa_); }

private:
    pe::relatorio::Relatorio ppRelatorio_;
    pe::relatorio::PipelineMemoria BDE_Relatorio_;
    pe::relatorio::PipelineMemoria BDE_Registros_;
    QList<Linha> mestre_;
    RegistrosDaLinha registrosDaLinha_;
    BuscaLogo buscarLogo_;
    QString oldTipo_;
    QString newTipo_;
    double codigoEmpresa_ = 0;
    // Each company's logo is asked for once in the object's life (a window's), whatever it gave.
    QHash<double, QImage> logosPedidos_;
};

// Master or check rows as the engine's pipelines read them.
QList<QVariantMap> paraMapas(const QList<Linha>& linhas);

// What a run that finds nothing tells the person, in place of a blank sheet.
QString mensagemNenhumEmbarque(const ParametrosR213& parametros);

// A company's logo on `conexao`. One that cannot be used or read is told to `avisar` in one line
// naming the company and the reason (nothing is told without it), and the answer is nothing:
// the sheet prints without it.
std::optional<QImage> logoOuAviso(Conexao& conexao, double codigoEmpresa,
                                  const std::function<void(const QString&)>& avisar);
// The logo lookup of a sheet read with `dados`: logoOuAviso on the same connection.
RelatorioR213::BuscaLogo logoNaConexao(DadosR213& dados,
                                       std::function<void(const QString&)> avisar = {});

// The name a print job of the sheet carries, so a queue tells shipments apart:
// "R213 empresa 1 04/12/2026 destino 1".
QString nomeTrabalhoR213(const ParametrosR213& parametros);
// The sheet's own file name: "R213_1_20261204_1.pdf".
QString nomeArquivoR213(const ParametrosR213& parametros);

// Reads one run, then produces its report to a PDF file, or as that PDF to a CUPS queue (the
// default one when fila is empty) under the sheet's job name, returning the job's id; a run
// that finds nothing throws pe::Erro with mensagemNenhumEmbarque and writes nothing, and so
// does a queue that refuses the job. An unusable logo is told to `avisar`.
void gerarPdfR213(DadosR213& dados, const ParametrosR213& parametros, const QString& arquivo,
                  const std::function<void(const QString&)>& avisar = {});
QString imprimirR213(DadosR213& dados, const ParametrosR213& parametros, const QString& fila,
                     int copias, const std::function<void(const QString&)>& avisar = {});

} // namespace pe::r213
