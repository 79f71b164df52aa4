/*
 * Keeps a fixed table of paths that a signal handler unlinks on SIGINT or SIGTERM. The first
 * object installs the handler; an object takes a free entry and its destructor frees it.
 */
#include "erp/criacao/RemocaoAoInterromper.h"

#include <QFile>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

#include <limits.h>
#include <unistd.h>

namespace pe::erp {

namespace {

// The handler may only use what is safe in a signal: fixed buffers, atomics, unlink, raise.
constexpr int capacidade = 16;

struct Entrada {
    std::atomic<bool> ativa{false};
    char caminho[PATH_MAX] = {};
};

std::array<Entrada, capacidade> tabela;
// Same index as sinais: the action each signal had before.
std::array<struct sigaction, 2> anteriores{};
constexpr std::array<int, 2> sinais{SIGINT, SIGTERM};
std::once_flag instalado;

void aoInterromper(int sinal) {
    for (Entrada& e : tabela)
        if (e.ativa.load())
            ::unlink(e.caminho);
    // The earlier action returns first. The signal is blocked inside its own handler, so the raise
    // below takes effect when the handler returns.
    for (size_t i = 0; i < sinais.size(); ++i)
        if (sinais[i] == sinal)
            ::sigaction(sinal, &anteriores[i], nullptr);
    ::raise(sinal);
}

void instalar() {
    struct sigaction acao {};
    acao.sa_handler = aoInterromper;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESETHAND;
    for (size_t i = 0; i < sinais.size(); ++i)
        ::sigaction(sinais[i], &acao, &anteriores[i]);
}

} // namespace

RemocaoAoInterromper::RemocaoAoInterromper(const QString& caminho) {
    std::call_once(instalado, instalar);
    const QByteArray nome = QFile::encodeName(caminho);
    // Too long for the entry: posicao_ stays -1 and the destructor does nothing.
    if (nome.size() >= PATH_MAX)
        return;
    static std::mutex trava;
    const std::lock_guard guarda(trava);
    for (int i = 0; i < capacidade; ++i) {
        if (tabela[i].ativa.load())
            continue;
        // Path before flag, so a signal in between never meets a half-written path.
        std::memcpy(tabela[i].caminho, nome.constData(), size_t(nome.size()) + 1);
        tabela[i].ativa.store(true);
        posicao_ = i;
        return;
    }
}

RemocaoAoInterromper::~RemocaoAoInterromper() {
    if (posicao_ >= 0)
        tabela[posicao_].ativa.store(false);
}

} // namespace pe::erp
