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

void Relatorio::exibir() {
    Q_EMIT paginasGeradas(gerarPaginas());
}

void Relatorio::gravarPdf(const QString& caminho) {
    relatorio::gravarPdf(*gerarPaginas(), definicao_, caminho);
}

} // namespace pe::relatorio
