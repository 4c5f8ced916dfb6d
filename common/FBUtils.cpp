#include "common/FBUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "common/UnitDados.h"

#include "common/Funcoes.h"
#include "common/ServicosFabricante.h"
#include "platform/db/Conexao.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBServices.h"
#include "platform/net/Http.h"
#include "platform/os/System.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;

namespace quarv {

namespace {

constexpr std::string_view SufixoParcial = ".parcial";

// The backup being written carries the station and the process that write it,
// and a part no other account can foresee (the folder may be theirs to write
// as well: nothing they left under the name is found there when the engine
// makes it): "<final name>.<station>-<process>-<random>.parcial".
std::string NomeParcial(const std::string& arquivoBackup) {
    std::string aleatorio;
    for (unsigned char c : RandomBytes(8)) aleatorio += Format("%2.2x", {static_cast<int>(c)});
    return arquivoBackup + "." + os::ComputerName() + "-" + std::to_string(::getpid()) + "-" + aleatorio +
           std::string(SufixoParcial);
}

bool ProcessoEmExecucao(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The backup file itself opened for reading, never a link another account
// put in its place, nor anything but a regular file: its descriptor (st
// filled), or -1 with the reason in `recusa`.
int AbrirBackup(const std::string& arquivo, struct stat& st, std::string& recusa) {
    const int fd = ::open(ToNativePath(arquivo).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    const int e = fd < 0 ? errno : EINVAL;
    if (fd >= 0) ::close(fd);
    recusa = "O backup " + arquivo + " não é o arquivo que o servidor gravou (" + SysErrorMessage(e) + ")";
    return -1;
}

// A backup a server of this machine wrote wider than its owner and group
// (under its own account, with its own mask) made private: its mode
// narrowed, or, when the file is the server's, a copy of this user's in its
// place. The reason when it cannot be.
std::string TornarPrivado(const std::string& arquivo, mode_t modo) {
    const std::string nativo = ToNativePath(arquivo);
    struct stat st {};
    std::string recusa;
    const int fd = AbrirBackup(arquivo, st, recusa);
    if (fd < 0) return recusa + ".";
    int erro = 0;
    if ((st.st_mode & 07777 & ~modo) == 0) {
        ::close(fd);
        return {};
    }
    if (st.st_uid == ::geteuid()) {
        const bool ok = ::fchmod(fd, st.st_mode & modo) == 0;
        erro = errno;
        ::close(fd);
        if (ok) return {};
    } else {
        ::close(fd);
        const TArquivosPrivados privados;
        const std::string copia = NomeParcial(arquivo);
        if (CopyFile(arquivo, copia, true)) {
            // The copy took the server's mode with its bytes.
            const int c = ::open(ToNativePath(copia).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            const bool ok = c >= 0 && ::fchmod(c, st.st_mode & modo) == 0;
            if (c >= 0) ::close(c);
            if (ok && std::rename(ToNativePath(copia).c_str(), nativo.c_str()) == 0) return {};
        }
        erro = errno;
        if (FileExists(copia)) DeleteFile(copia);
    }
    return "O backup " + arquivo + " ficou legível por outros usuários e não pôde ser tornado privado (" +
           SysErrorMessage(erro) + "): exclua-o ou deixe a pasta de destino só do dono e do grupo.";
}

// Whether the accounts of group gid reach the file: every folder of its path
// open to them and the file readable by them (their group's bits where the
// entry is of that group, everyone's elsewhere).
bool AlcancavelPeloGrupo(const std::string& arquivo, gid_t gid) {
    namespace fs = std::filesystem;
    fs::path p = fs::path(ToNativePath(arquivo)).lexically_normal();
    bool primeiro = true;
    for (;;) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return false;
        const mode_t precisa = primeiro ? (st.st_gid == gid ? S_IRGRP : S_IROTH) : (st.st_gid == gid ? S_IXGRP : S_IXOTH);
        if ((st.st_mode & precisa) == 0) return false;
        primeiro = false;
        if (!p.has_parent_path() || p.parent_path() == p) return true;
        p = p.parent_path();
    }
}

// The bits a backup of the database keeps: the owner's and the group's read,
// unless the group of the files made in the folder cannot reach the
// database itself: a backup is never open to an account the database is not
// (a private database scheduled into the group's folder stays private).
mode_t ModoDoBackup(const db::TConexao& alvo, const std::string& arquivoBackup) {
    const std::string banco = ToNativePath(alvo.Caminho);
    if (!alvo.Local() || banco.empty() || banco.front() != '/') return 0750;
    struct stat pasta {};
    const std::string dir = ExtractFileDir(ToNativePath(arquivoBackup));
    const gid_t gid =
        ::stat(dir.empty() ? "." : dir.c_str(), &pasta) == 0 && (pasta.st_mode & S_ISGID) ? pasta.st_gid : ::getegid();
    return AlcancavelPeloGrupo(banco, gid) ? 0750 : 0700;
}

// The size the service said it wrote, from its closing line; -1 without one.
long long TamanhoInformado(const TStringList& linhas) {
    static const std::regex fim(R"(closing file, committing, and finishing\. (\d+) bytes written)");
    for (int i = linhas.Count() - 1; i >= 0; --i) {
        std::smatch m;
        if (std::regex_search(linhas[i], m, fim)) return std::stoll(m[1].str());
    }
    return -1;
}

// Whether the finished backup at `arquivo` is the one this run's service
// wrote: the file itself (no link), made by this account or, for a server
// of this machine, by root or the account the server keeps the database's
// file under; of the size the service reported, and opening as the engine's
// backups do. The reason, naming the file and its owner, when it is not.
std::string BackupGravadoPeloServico(const std::string& arquivo, const db::TConexao& alvo, const TStringList& linhas,
                                     int* aberto = nullptr) {
    struct stat st {};
    std::string recusa;
    const int fd = AbrirBackup(arquivo, st, recusa);
    if (fd < 0) return recusa + ": nada foi registrado.";
    unsigned char cabecalho[3] = {};
    const bool lido = ::pread(fd, cabecalho, sizeof cabecalho, 0) == static_cast<ssize_t>(sizeof cabecalho);
    struct TFechar {
        int fd;
        int* aberto;
        bool aceito = false;
        ~TFechar() {
            if (aceito && aberto) *aberto = fd;
            else ::close(fd);
        }
    } fechar{fd, aberto};
    // Root's file no member of the group made; a server's is of the account
    // it keeps the database under.
    bool doServidor = st.st_uid == 0;
    if (!doServidor && st.st_uid != ::geteuid() && !alvo.Local()) {
        struct stat banco {};
        doServidor = ::stat(ToNativePath(alvo.Caminho).c_str(), &banco) == 0 && banco.st_uid == st.st_uid;
    }
    if (st.st_uid != ::geteuid() && !doServidor)
        return "O backup " + arquivo + " não é o que este backup gravou: o arquivo é da conta " +
               os::AccountName(st.st_uid) + ", não da conta " + os::AccountName(::geteuid()) +
               " nem do servidor; outra conta o pôs no lugar do backup, e nada foi registrado.";
    const long long informado = TamanhoInformado(linhas);
    if (informado < 0 || st.st_size != informado)
        return Format("O backup %s não é o que o servidor gravou: tem %s bytes, e o servidor informou %s; nada foi "
                      "registrado.",
                      {arquivo, std::to_string(st.st_size),
                       informado < 0 ? std::string("nenhum tamanho") : std::to_string(informado)});
    // A backup of the engine opens with its first record and the format's
    // attribute.
    if (!lido || cabecalho[0] != 0 || cabecalho[1] != 2 || cabecalho[2] != 4)
        return "O backup " + arquivo + " não é o que o servidor gravou: o arquivo não começa como um backup do "
               "Firebird; nada foi registrado.";
    fechar.aceito = true;
    return {};
}

}  // namespace

std::string ConferirBackupGravado(const std::string& arquivo, const std::string& bancoDados, const TStringList& linhas) {
    return BackupGravadoPeloServico(arquivo, db::TConexao::Ler(bancoDados), linhas);
}

int AbrirBackupGravado(const std::string& arquivo, const std::string& bancoDados, const TStringList& linhas,
                       std::string& recusa) {
    int fd = -1;
    recusa = BackupGravadoPeloServico(arquivo, db::TConexao::Ler(bancoDados), linhas, &fd);
    return recusa.empty() ? fd : -1;
}

std::string ConferirMesmoArquivo(const std::string& arquivo, int fd) {
    struct stat aberto {}, nome {};
    if (::fstat(fd, &aberto) != 0) return "O backup " + arquivo + " não pôde ser conferido: " + SysErrorMessage(errno);
    if (::lstat(ToNativePath(arquivo).c_str(), &nome) != 0)
        return "O backup " + arquivo + " não está mais na pasta (" + SysErrorMessage(errno) +
               "): outra conta o tirou do lugar, e nada foi registrado.";
    if (nome.st_dev == aberto.st_dev && nome.st_ino == aberto.st_ino) return {};
    return "O backup " + arquivo + " não é o que este backup gravou: o arquivo é da conta " +
           os::AccountName(nome.st_uid) + ", que o pôs no lugar do backup; nada foi registrado.";
}

void ArquivosDoDonoEDoGrupo() {
    const mode_t m = ::umask(007);
    ::umask(m | 007);
}

TArquivosPrivados::TArquivosPrivados() {
    const mode_t m = ::umask(027);
    ::umask(m | 027);
    antes_ = m;
}
TArquivosPrivados::~TArquivosPrivados() { ::umask(static_cast<mode_t>(antes_)); }

void GravarRelatorioBackup(const TStringList& linhas, const std::string& arquivo, const std::string& backup) {
    const TArquivosPrivados privados;
    linhas.SaveToFile(arquivo);
    struct stat b {};
    if (backup.empty() || ::stat(ToNativePath(backup).c_str(), &b) != 0) return;
    const int fd = ::open(ToNativePath(arquivo).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat r {};
    if (fd < 0) return;
    if (::fstat(fd, &r) == 0 && r.st_uid == ::geteuid() && (r.st_mode & 07777 & ~b.st_mode) != 0)
        (void)::fchmod(fd, r.st_mode & b.st_mode & 07777);
    ::close(fd);
}

bool ServidorNestaMaquina(std::string_view servidor) {
    std::string host(servidor.substr(0, servidor.find('/')));
    if (host.empty() || SameText(host, "localhost") || host == "::1" || StartsStr("127.", host)) return true;
    const std::string ip = os::HostIPv4(host);
    return !ip.empty() && (StartsStr("127.", ip) || ip == os::LocalIPv4());
}

int RemoverBackupsInterrompidos(const std::string& pasta) {
    int removidos = 0;
    const std::string estacao = os::ComputerName();
    for (const std::string& nome : FindFiles(pasta, "*" + std::string(SufixoParcial) + "*")) {
        // "<final>.<station>-<process>-<random>.parcial" (an older version's
        // had no random part), or the zip library's temporary of one, with
        // six characters of its own after it.
        const size_t fim = nome.rfind(SufixoParcial);
        if (fim + SufixoParcial.size() != nome.size() && fim + SufixoParcial.size() + 7 != nome.size()) continue;
        std::string base = nome.substr(0, fim);
        if (base.size() > 17 && base[base.size() - 17] == '-' &&
            base.find_first_not_of("0123456789ABCDEFabcdef", base.size() - 16) == std::string::npos)
            base.erase(base.size() - 17);
        const size_t hifen = base.rfind('-');
        const size_t ponto = base.rfind('.', hifen);
        if (hifen == std::string::npos || ponto == std::string::npos) continue;
        // Another station's backup is that station's business.
        if (base.substr(ponto + 1, hifen - ponto - 1) != estacao) continue;
        const std::string numero = base.substr(hifen + 1);
        if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos) continue;
        if (ProcessoEmExecucao(std::stol(numero))) continue;
        if (DeleteFile(IncludeTrailingPathDelimiter(pasta) + nome)) ++removidos;
    }
    return removidos;
}

bool FazerBackup(const std::string& bancoDados, const std::string& arquivoBackup, TStringList& linhas,
                 const std::string& arquivoLog, const std::string& usuario, const std::string& senha,
                 int tamanho, bool interativo, std::string* erro) {
    if (!arquivoLog.empty() && FileExists(arquivoLog)) DeleteFile(arquivoLog);
    const db::TConexao alvo = db::TConexao::Ler(bancoDados);
    // Written under a temporary name and renamed only when the service has
    // reported success, so that an interrupted backup never looks like a
    // generation. Only where this station sees the server's files; a server
    // elsewhere writes the final name into its own folders.
    const bool renomear = ServidorNestaMaquina(alvo.ServidorComPorta());
    std::string destino = arquivoBackup;
    if (renomear) {
        RemoverBackupsInterrompidos(ExtractFilePath(arquivoBackup));
        destino = NomeParcial(arquivoBackup);
        if (FileExists(destino)) DeleteFile(destino);
    }
    db::TIBBackupService servico;
    servico.ServerName = alvo.ServidorComPorta();
    servico.DatabaseName = alvo.Caminho;
    servico.UserName = usuario;
    servico.Password = senha;
    servico.BackupFiles.push_back({destino, tamanho});
    servico.Verbose = true;
    servico.OnOutput = [&linhas](const std::string& l) { linhas.Add(l); };

    // The service's own verdict: an error raised while it runs.
    std::string falhaServico;
    try {
        const TArquivosPrivados privados;
        servico.Execute();
    } catch (const rtl::Exception& e) {
        falhaServico = e.Message();
    } catch (const std::exception& e) {
        falhaServico = e.what();
    }
    if (!falhaServico.empty()) linhas.Add(falhaServico);
    if (!renomear && falhaServico.empty())
        linhas.Add("O backup " + arquivoBackup + " foi gravado pelo servidor " + alvo.ServidorComPorta() +
                   " nas pastas dele, com o modo que o servidor dá aos seus arquivos: deixe-o legível só pelo dono e "
                   "pelo grupo lá.");

    // A failure the started service reported is the backup's own, whether or
    // not its text came with the closing line yet.
    bool incompleto = !falhaServico.empty() && servico.Started();
    for (int i = 0; i < linhas.Count() && !incompleto; ++i)
        incompleto = linhas[i].find(TextoBackupIncompleto) != std::string::npos;

    // The finished backup, private, takes its name (replacing one of the
    // same name).
    std::string falhaNome;
    if (renomear) {
        if (falhaServico.empty() && !incompleto) {
            falhaNome = BackupGravadoPeloServico(destino, alvo, linhas);
            if (falhaNome.empty()) falhaNome = TornarPrivado(destino, ModoDoBackup(alvo, arquivoBackup));
            if (falhaNome.empty() && std::rename(ToNativePath(destino).c_str(), ToNativePath(arquivoBackup).c_str()) != 0)
                falhaNome = "Não foi possível gravar o backup em " + arquivoBackup + ": " + SysErrorMessage(errno);
            // The name holds what was checked until it is recorded.
            if (falhaNome.empty()) falhaNome = BackupGravadoPeloServico(arquivoBackup, alvo, linhas);
            if (!falhaNome.empty()) linhas.Add(falhaNome);
        }
        if (FileExists(destino)) DeleteFile(destino);
    }

    if (!arquivoLog.empty()) GravarRelatorioBackup(linhas, arquivoLog);

    if (!falhaServico.empty() && !incompleto) {
        if (erro) *erro = falhaServico;
        if (interativo)
            ui::MessageDlg("Ocorreu um erro na preparação para a cópia.\r\rMensagem: " + falhaServico, ui::mtError,
                           ui::mbOK);
        return false;
    }
    if (incompleto) {
        if (erro) *erro = falhaServico.empty() ? std::string(TextoBackupIncompleto) : falhaServico;
        if (interativo &&
            ui::MessageDlg("Ocorreu um erro na execução da cópia. Deseja ver o arquivo de log?", ui::mtError,
                           ui::mbYesNo, ui::mbYes) == ui::mrYes &&
            !arquivoLog.empty())
            ExecutarProgramaConfigurado(ProgramaEditorTexto, {arquivoLog});
        return false;
    }
    if (!falhaNome.empty()) {
        if (erro) *erro = falhaNome;
        if (interativo) ui::MessageDlg(falhaNome, ui::mtError, ui::mbOK);
        return false;
    }
    return true;
}

std::string LerCNPJBanco(const std::string& bancoDados, const std::string& usuario, const std::string& senha,
                         std::string* uf) {
    return LerCNPJBaseDados(bancoDados, usuario, senha, uf);
}

std::string ExpressaoLiteral(std::string_view texto) {
    std::string padrao;
    for (char c : texto) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) padrao += '\\';
        padrao += c;
    }
    return padrao;
}

bool BackupDaEntrada(const std::string& arquivo, const std::string& pasta, const std::string& nomes) {
    namespace fs = std::filesystem;
    const fs::path caminho = fs::path(ToNativePath(arquivo)).lexically_normal();
    const fs::path dir = fs::path(ToNativePath(IncludeTrailingPathDelimiter(pasta))).lexically_normal();
    if (caminho.parent_path() != dir.parent_path() || !caminho.has_filename()) return false;
    const std::string ext = caminho.extension().string();
    if (ext != ".fbk" && ext != ".zip" && ext != ".log") return false;
    try {
        if (!std::regex_match(caminho.stem().string(), std::regex(nomes))) return false;
    } catch (const std::regex_error&) {
        return false;
    }
    struct stat st {};
    return ::lstat(caminho.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

std::string LiberarGeracao(const std::string& registrado, const std::string& novoBackup, const std::string& pasta,
                           const std::string& nomes) {
    if (registrado.empty() || ChangeFileExt(registrado, ".fbk") == ChangeFileExt(novoBackup, ".fbk")) return {};
    if (!BackupDaEntrada(registrado, pasta, nomes) || ExtractFileExt(registrado) == ".log")
        return "O registro " + registrado + " não é um backup desta entrada (um arquivo de backup dela na pasta " +
               pasta + "): não foi excluído.";
    if (FileExists(registrado)) DeleteFile(registrado);
    const std::string log = ChangeFileExt(registrado, ".log");
    if (FileExists(log) && BackupDaEntrada(log, pasta, nomes)) DeleteFile(log);
    return {};
}

std::string CompactarBackup(const std::string& backup, int fdBackup, int* fdZip) {
    const TArquivosPrivados privados;
    const std::string zip = ChangeFileExt(backup, ".zip");
    const std::string parcial = NomeParcial(zip);
    int fd = -1;
    try {
        TZipWriter z(parcial);
        // The file open here, through its descriptor, whatever holds its name.
        z.AddFile(fdBackup >= 0 ? "/proc/self/fd/" + std::to_string(fdBackup) : backup, ExtractFileName(backup));
        z.Close();
        // As open to others as the backup it holds, no more.
        struct stat st {};
        fd = ::open(ToNativePath(parcial).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool ok = fd >= 0 &&
                        (fdBackup >= 0 ? ::fstat(fdBackup, &st) : ::stat(ToNativePath(backup).c_str(), &st)) == 0 &&
                        ::fchmod(fd, st.st_mode & 0740) == 0;
        const int e = errno;
        if (!ok) throw EZipError("Não foi possível gravar " + zip + ": " + SysErrorMessage(e));
    } catch (...) {
        if (fd >= 0) ::close(fd);
        if (FileExists(parcial)) DeleteFile(parcial);
        throw;
    }
    if (std::rename(ToNativePath(parcial).c_str(), ToNativePath(zip).c_str()) != 0) {
        const int e = errno;
        ::close(fd);
        DeleteFile(parcial);
        throw EZipError("Não foi possível gravar " + zip + ": " + SysErrorMessage(e));
    }
    if (fdBackup >= 0) {
        if (const std::string outro = ConferirMesmoArquivo(zip, fd); !outro.empty()) {
            ::close(fd);
            throw Exception(outro);
        }
    }
    if (fdZip) *fdZip = fd;
    else ::close(fd);
    return zip;
}

bool AplicativoNuvemEmExecucao() {
    try {
        return os::ProcessRunning("Dropbox.exe") || os::ProcessRunning("MEGAsync.exe");
    } catch (const std::exception&) {
        return false;
    }
}

bool EnviarLogBackup(const std::string& cnpj, const std::string& nomeSistema, const std::string& dirDestino,
                     TDateTime dataHora, bool sucesso) {
    if (EnderecoServicosWeb().empty()) return false;   // not configured here
    try {
        net::THttpRequest r;
        r.Method = "POST";
        r.Url = UrlServicoWeb("/ws/WsLogBackup.php");
        r.SetForm({{"NOME_SISTEMA", nomeSistema},
                   {"CNPJ", SomenteNumeros(cnpj)},
                   {"DATA", FormatDateTime("yyyy-mm-dd", dataHora)},
                   {"HORA", FormatDateTime("hh:nn:ss", dataHora)},
                   {"SUCESSO", sucesso ? "1" : "0"},
                   {"DIR_DESTINO", dirDestino},
                   {"DROPBOX", AplicativoNuvemEmExecucao() ? "1" : "0"}});
        return ClienteServicosWeb().Execute(r).Ok();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quarv
