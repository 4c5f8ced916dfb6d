#include "common/FBUtils.h"

#include "common/UnitDados.h"

#include "common/Funcoes.h"
#include "common/ServicosFabricante.h"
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

TBancoServidor SepararServidorBanco(std::string_view caminho) {
    const size_t p = caminho.find(':');
    if (p == std::string_view::npos || p < 2) return {"", std::string(caminho)};
    return {std::string(caminho.substr(0, p)), std::string(caminho.substr(p + 1))};
}

bool FazerBackup(const std::string& bancoDados, const std::string& arquivoBackup, TStringList& linhas,
                 const std::string& arquivoLog, const std::string& usuario, const std::string& senha,
                 int tamanho, bool interativo, std::string* erro) {
    if (!arquivoLog.empty() && FileExists(arquivoLog)) DeleteFile(arquivoLog);
    const TBancoServidor alvo = SepararServidorBanco(bancoDados);
    db::TIBBackupService servico;
    servico.ServerName = alvo.Servidor;
    servico.DatabaseName = alvo.Banco;
    servico.UserName = usuario;
    servico.Password = senha;
    servico.BackupFiles.push_back({arquivoBackup, tamanho});
    servico.Verbose = true;
    servico.OnOutput = [&linhas](const std::string& l) { linhas.Add(l); };

    // The service's own verdict: an error raised while it runs.
    std::string falhaServico;
    try {
        servico.Execute();
    } catch (const rtl::Exception& e) {
        falhaServico = e.Message();
    } catch (const std::exception& e) {
        falhaServico = e.what();
    }
    if (!falhaServico.empty()) linhas.Add(falhaServico);

    if (!arquivoLog.empty()) linhas.SaveToFile(arquivoLog);

    bool incompleto = false;
    for (int i = 0; i < linhas.Count() && !incompleto; ++i)
        incompleto = linhas[i].find(TextoBackupIncompleto) != std::string::npos;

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
