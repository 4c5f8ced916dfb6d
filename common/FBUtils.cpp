#include "common/FBUtils.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;

namespace quarv {

namespace {

constexpr std::string_view SufixoParcial = ".parcial";

// The backup being written carries the station and the process that write it:
// "<final name>.<station>-<process>.parcial".
std::string NomeParcial(const std::string& arquivoBackup) {
    return arquivoBackup + "." + os::ComputerName() + "-" + std::to_string(::getpid()) + std::string(SufixoParcial);
}

bool ProcessoEmExecucao(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

TArquivosPrivados::TArquivosPrivados() {
    const mode_t m = ::umask(027);
    ::umask(m | 027);
    antes_ = m;
}
TArquivosPrivados::~TArquivosPrivados() { ::umask(static_cast<mode_t>(antes_)); }

void GravarRelatorioBackup(const TStringList& linhas, const std::string& arquivo) {
    const TArquivosPrivados privados;
    linhas.SaveToFile(arquivo);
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
    for (const std::string& nome : FindFiles(pasta, "*" + std::string(SufixoParcial))) {
        const std::string base = nome.substr(0, nome.size() - SufixoParcial.size());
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

    // A failure the started service reported is the backup's own, whether or
    // not its text came with the closing line yet.
    bool incompleto = !falhaServico.empty() && servico.Started();
    for (int i = 0; i < linhas.Count() && !incompleto; ++i)
        incompleto = linhas[i].find(TextoBackupIncompleto) != std::string::npos;

    // The finished backup takes its name (replacing one of the same name).
    std::string falhaNome;
    if (renomear) {
        if (falhaServico.empty() && !incompleto) {
            if (std::rename(ToNativePath(destino).c_str(), ToNativePath(arquivoBackup).c_str()) != 0) {
                falhaNome = "Não foi possível gravar o backup em " + arquivoBackup + ": " + SysErrorMessage(errno);
                linhas.Add(falhaNome);
            } else {
                // A server of this account that gave the file a wider mode.
                (void)::chmod(ToNativePath(arquivoBackup).c_str(), 0640);
            }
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

std::string LerCNPJBanco(const std::string& bancoDados, const std::string& usuario, const std::string& senha) {
    return LerCNPJBaseDados(bancoDados, usuario, senha);
}

void LiberarGeracao(const std::string& registrado, const std::string& novoBackup) {
    if (registrado.empty() || ChangeFileExt(registrado, ".fbk") == ChangeFileExt(novoBackup, ".fbk")) return;
    if (FileExists(registrado)) DeleteFile(registrado);
    const std::string log = ChangeFileExt(registrado, ".log");
    if (FileExists(log)) DeleteFile(log);
}

std::string CompactarBackup(const std::string& backup) {
    const TArquivosPrivados privados;
    const std::string zip = ChangeFileExt(backup, ".zip");
    TZipWriter z(zip);
    z.AddFile(backup, ExtractFileName(backup));
    z.Close();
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
