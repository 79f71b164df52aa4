#pragma once
// A report: its definition, the device it is produced to and the pages last produced.

#include "framework/report/Definicao.h"
#include "framework/report/Pagina.h"

#include <QDateTime>
#include <QObject>

class QWidget;

namespace pe::relatorio {

enum class Dispositivo {
    Tela,       // the pages go to the viewers showing this report
    Impressora, // the print dialog, then the printer
    Arquivo,    // a PDF file, `arquivo()`
};

class Relatorio : public QObject {
    Q_OBJECT
public:
    explicit Relatorio(QObject* pai = nullptr);

    Definicao& definicao() { return definicao_; }
    const Definicao& definicao() const { return definicao_; }

    Dispositivo dispositivo() const { return dispositivo_; }
    void definirDispositivo(Dispositivo dispositivo) { dispositivo_ = dispositivo; }
    QString arquivo() const { return arquivo_; }
    void definirArquivo(const QString& caminho) { arquivo_ = caminho; }

    // Lays out the pages (running the band events) and hands them to the device. For the printer
    // the dialog gets `pai` as its parent; a cancelled dialog prints nothing.
    void PrintToDevices(QWidget* pai = nullptr);

    // Only lays out the pages, at the given moment (the date-time the report shows).
    PaginasProntas gerarPaginas(const QDateTime& momento = QDateTime::currentDateTime());
    PaginasProntas paginas() const { return paginas_; }

Q_SIGNALS:
    void paginasGeradas(pe::relatorio::PaginasProntas paginas);

private:
    Definicao definicao_;
    Dispositivo dispositivo_ = Dispositivo::Tela;
    QString arquivo_;
    PaginasProntas paginas_;
};

} // namespace pe::relatorio
