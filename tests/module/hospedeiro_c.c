/* A host that is not a Qt program, as the ERP is: loads libpreembarque.so with dlopen, calls its
   exports in the host's order and unloads it, twice in one process. Errors of the module reach
   standard error (there is no display), which this host captures and checks.
   Usage: hospedeiro_c MODULE LOGIN_FILE (the login file holds a working login text). */

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef void (*DBSyncXE_t)(int32_t, int32_t, const char*);
typedef void (*SetEmpresa_t)(double);
typedef void (*LibExit_t)(void);
typedef void (*Relatorio_t)(int32_t, uint8_t);

static int falhas = 0;

#define VERIFICAR(cond, ...)                                                                       \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stdout, "FALHA %s:%d: ", __FILE__, __LINE__);                                  \
            fprintf(stdout, __VA_ARGS__);                                                          \
            fputc('\n', stdout);                                                                   \
            ++falhas;                                                                              \
        }                                                                                          \
    } while (0)

/* Standard error goes to a temporary file while the module runs. */
static FILE* capturado;
static int erroOriginal;

static void capturarErro(void) {
    fflush(stderr);
    capturado = tmpfile();
    erroOriginal = dup(STDERR_FILENO);
    dup2(fileno(capturado), STDERR_FILENO);
}

/* Ends the capture; returns what was written (free it). */
static char* erroCapturado(void) {
    fflush(stderr);
    dup2(erroOriginal, STDERR_FILENO);
    close(erroOriginal);
    long tamanho = ftell(capturado);
    char* texto = calloc((size_t)tamanho + 1, 1);
    rewind(capturado);
    if (tamanho > 0 && fread(texto, 1, (size_t)tamanho, capturado) != (size_t)tamanho)
        texto[0] = '\0';
    fclose(capturado);
    fputs(texto, stderr); /* keep it visible in the test log */
    return texto;
}

static int linhas(const char* texto) {
    int n = 0;
    for (; *texto; ++texto)
        n += *texto == '\n';
    return n;
}

static char* lerArquivo(const char* caminho) {
    FILE* f = fopen(caminho, "rb");
    if (!f)
        return NULL;
    fseek(f, 0, SEEK_END);
    long tamanho = ftell(f);
    rewind(f);
    char* texto = calloc((size_t)tamanho + 1, 1);
    if (fread(texto, 1, (size_t)tamanho, f) != (size_t)tamanho)
        texto[0] = '\0';
    fclose(f);
    return texto;
}

/* The same login with lower-case names and lone LF line ends. */
static char* variante(const char* login) {
    char* saida = calloc(strlen(login) + 1, 1);
    char* p = saida;
    int noNome = 1;
    for (; *login; ++login) {
        if (*login == '\r')
            continue;
        if (*login == '\n')
            noNome = 1;
        else if (*login == '=')
            noNome = 0;
        *p++ = (noNome && *login >= 'A' && *login <= 'Z') ? (char)(*login - 'A' + 'a') : *login;
    }
    return saida;
}

/* The login with PASSWORD replaced by a wrong one. */
static char* senhaErrada(const char* login, const char* errada) {
    char* saida = calloc(strlen(login) + strlen(errada) + 32, 1);
    const char* linha = login;
    while (*linha) {
        const char* fim = linha + strcspn(linha, "\r\n");
        if (strncmp(linha, "PASSWORD=", 9) != 0)
            strncat(saida, linha, (size_t)(fim - linha));
        strcat(saida, "\r\n");
        linha = fim + strspn(fim, "\r\n");
    }
    strcat(saida, "PASSWORD=");
    strcat(saida, errada);
    strcat(saida, "\r\n");
    return saida;
}

static void ciclo(const char* caminho, const char* login, int volta) {
    void* modulo = dlopen(caminho, RTLD_NOW | RTLD_LOCAL);
    VERIFICAR(modulo, "volta %d: dlopen: %s", volta, dlerror());
    if (!modulo)
        return;
    /* POSIX's way of turning dlsym's object pointer into a function pointer. */
    DBSyncXE_t dbSync;
    SetEmpresa_t setEmpresa;
    LibExit_t libExit;
    Relatorio_t relatorio; /* optional: a module built without the report window lacks it */
    *(void**)&relatorio = dlsym(modulo, "Ex_F_RControlePreEmbarqueV3");
    *(void**)&dbSync = dlsym(modulo, "DBSyncXE");
    *(void**)&setEmpresa = dlsym(modulo, "SetEmpresa");
    *(void**)&libExit = dlsym(modulo, "LibExit");
    VERIFICAR(dbSync && setEmpresa && libExit, "volta %d: exportacoes ausentes", volta);
    VERIFICAR(!dlsym(modulo, "_ZN2pe6modulo8carregarEv"), "simbolo interno visivel");
    if (dbSync && setEmpresa && libExit) {
        const char* errada = "Err4da=senha";
        char* comErro = senhaErrada(login, errada);
        char* outra = variante(login);
        char* texto;

        capturarErro();
        dbSync(1, 2, login);
        setEmpresa(1);
        dbSync(0, 0, outra);
        /* A modeless report window: still open at LibExit, it goes when the module unloads. */
        if (relatorio)
            relatorio(0, 0);
        texto = erroCapturado();
        VERIFICAR(texto[0] == '\0', "volta %d: erro inesperado: %s", volta, texto);
        free(texto);

        /* A failed login: one line, without the password; the module stays usable. */
        capturarErro();
        dbSync(0, 0, comErro);
        texto = erroCapturado();
        VERIFICAR(linhas(texto) == 1, "volta %d: login errado deu %d linhas", volta, linhas(texto));
        VERIFICAR(!strstr(texto, errada), "volta %d: a senha apareceu: %s", volta, texto);
        free(texto);

        capturarErro();
        dbSync(0, 0, login);
        setEmpresa(1);
        libExit();
        libExit();
        texto = erroCapturado();
        VERIFICAR(texto[0] == '\0', "volta %d: erro depois do login errado: %s", volta, texto);
        free(texto);

        /* After LibExit the other exports are refused, without a crash. */
        capturarErro();
        setEmpresa(1);
        dbSync(0, 0, login);
        texto = erroCapturado();
        VERIFICAR(linhas(texto) == 2 && strstr(texto, "LibExit"), "volta %d: recusa: %s", volta,
                  texto);
        free(texto);

        free(comErro);
        free(outra);
    }
    VERIFICAR(dlclose(modulo) == 0, "volta %d: dlclose: %s", volta, dlerror());
    VERIFICAR(!dlopen(caminho, RTLD_NOW | RTLD_NOLOAD), "volta %d: o modulo ficou carregado",
              volta);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "uso: %s MODULO ARQUIVO_LOGIN\n", argv[0]);
        return 2;
    }
    char* login = lerArquivo(argv[2]);
    if (!login) {
        fprintf(stderr, "nao foi possivel ler %s\n", argv[2]);
        return 2;
    }
    for (int volta = 1; volta <= 2; ++volta)
        ciclo(argv[1], login, volta);

    /* A host that exits without LibExit and without unloading: the exit must stay clean. */
    void* modulo = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    VERIFICAR(modulo, "sem descarga: dlopen: %s", dlerror());
    if (modulo) {
        DBSyncXE_t dbSync;
        Relatorio_t relatorio;
        *(void**)&dbSync = dlsym(modulo, "DBSyncXE");
        *(void**)&relatorio = dlsym(modulo, "Ex_F_RControlePreEmbarqueV3");
        if (dbSync)
            dbSync(0, 0, login);
        if (relatorio)
            relatorio(0, 0);
    }
    free(login);
    printf("%s: %d falha(s)\n", argv[0], falhas);
    return falhas == 0 ? 0 : 1;
}
