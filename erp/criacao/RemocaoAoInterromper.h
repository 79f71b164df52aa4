#pragma once
// Files that an interrupted creation must not leave behind. While an object lives, its file is
// removed when SIGINT or SIGTERM arrives; the signal then ends the process as it would have.
// (SIGKILL cannot be caught: the next creation removes what such a run left, see
// criarArquivoSqlite.)

#include <QString>

namespace pe::erp {

class RemocaoAoInterromper {
public:
    explicit RemocaoAoInterromper(const QString& caminho);
    ~RemocaoAoInterromper();
    RemocaoAoInterromper(const RemocaoAoInterromper&) = delete;
    RemocaoAoInterromper& operator=(const RemocaoAoInterromper&) = delete;

private:
    int posicao_ = -1; // in the table the signal handler reads; -1 when the table was full
};

} // namespace pe::erp
