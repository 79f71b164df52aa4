#include "framework/report/Relatorio.h"

#include "framework/report/Desenho.h"
#include "framework/report/Paginador.h"

namespace pe::relatorio {

Relatorio::Relatorio(QObject* pai) : QObject(pai) {}

PaginasProntas Relatorio::gerarPaginas(const QDateTime& momento) {
    paginas_.reset(); // the last run's pages need not live through this one's layout
    paginas_ = std::make_shared<const ListaPaginas>(paginar(definicao_, momento));
    return paginas_;
}

void Relatorio::PrintToDevices(QWidget* pai) {
    const PaginasProntas paginas = gerarPaginas();
    switch (dispositivo_) {
    case Dispositivo::Tela:
        Q_EMIT paginasGeradas(paginas);
        break;
    case Dispositivo::Impressora:
        imprimirComDialogo(*paginas, definicao_.pagina, definicao_.nomeTrabalho, definicao_.titulo,
                           pai);
        break;
    case Dispositivo::Arquivo:
        gravarPdf(*paginas, definicao_.pagina, definicao_.titulo, arquivo_);
        break;
    }
}

} // namespace pe::relatorio
