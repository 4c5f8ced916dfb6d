/*
 * Makes the scheduled backup of one database, keeps a rotating set of generations and copies the
 * kept ones to another drive. BackupAutomatico reads the settings, decides whether a run is due,
 * makes the file, optionally zips it, records it in a numbered slot of the per-user INI and only
 * then releases the file that slot held before; CopiarBackups later walks the same slots. The
 * slots and the time of the last run are kept under the base's file name, while the settings go by
 * NomeConfiguracaoBackup, so the two names must not be interchanged. RegistrarBackupAutomatico
 * connects both routines to the data module.
 */
#include "common/BackupAutomatico.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "common/FBUtils.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IniComum.h"
#include "common/UnitDados.h"
#include "platform/db/Conexao.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;

namespace quarv {

namespace {

constexpr const char* SecaoPadrao = "Configurações";
constexpr int TamanhoArquivoBackup = 4096;

std::string SecaoBackup(const std::string& nomeBase) { return "Backup." + nomeBase; }

// Failures of the log itself are swallowed, since this runs inside error handling and must not
// replace the error being reported.
void LogFalha(const char* rotina, const std::string& arquivo, const std::string& texto) {
    try {
        GravarLog(Format("%s [%s]: %s", {rotina, arquivo, texto}));
    } catch (const std::exception&) {
    }
}

// Whether two paths lie on one file system (the drive of the original).
bool MesmaUnidade(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    // A path that cannot be examined counts as another file system. CopiarBackups then tries the
    // copy, and the copy's own error is what the user sees.
    if (::stat(ToNativePath(a).c_str(), &sa) != 0 || ::stat(ToNativePath(b).c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev;
}

}  // namespace

TConfiguracaoBackup LerConfiguracaoBackup(const std::string& nomeBase) {
    const TIniComum ini;
    const std::string s = SecaoBackup(nomeBase);
    TConfiguracaoBackup c;
    // Each inner read supplies the default of the outer one, so the base's own section wins over
    // the station's. With Intervalo=12 for the base and IntervaloCopia=8 for the station the
    // result is 12; without the first it is 8, without both 6.
    c.Ativar = ini.ReadBool(s, "Ativar", ini.ReadBool(SecaoPadrao, "AutoCopia", false));
    c.Momento = ini.ReadInteger(s, "TipoVerificacao", ini.ReadInteger(SecaoPadrao, "VerificarCopia", 0));
    c.IntervaloHoras = ini.ReadInteger(s, "Intervalo", ini.ReadInteger(SecaoPadrao, "IntervaloCopia", 6));
    c.Diretorio = ini.ReadString(s, "DiretorioDestino",
                                 ini.ReadString(SecaoPadrao, "DestinoCopia", PastaDados() + "COPIA/"));
    c.Manter = ini.ReadInteger(s, "Manter", ini.ReadInteger(SecaoPadrao, "ManterCopias", 6));
    c.Compactar = ini.ReadBool(s, "Compactar", ini.ReadBool(SecaoPadrao, "CompactarBackup", false));
    return c;
}

std::string NomeConfiguracaoBackup(const TBancoBackup& banco) {
    return banco.NomeSelecionado.empty() ? banco.NomeBase : banco.NomeSelecionado;
}

bool BackupAutomatico(const TBancoBackup& banco, int momento, bool verificar) {
    return BackupAutomatico(banco, momento, verificar, Now());   // station's clock: the station's own schedule
}

bool BackupAutomatico(const TBancoBackup& banco, int momento, bool verificar, TDateTime agora) {
    const TConfiguracaoBackup cfg = LerConfiguracaoBackup(NomeConfiguracaoBackup(banco));
    TIniFile usuario(ArquivoIniUsuario());
    const std::string estado = banco.NomeBase;
    if (verificar) {
        // A Momento of 2 accepts both occasions; otherwise it must equal the occasion of this
        // call.
        if (!cfg.Ativar || (cfg.Momento != momento && cfg.Momento != 2)) return false;
        // A base with no recorded run reads 0, which lies so far back that the backup is due.
        const TDateTime ultimo = usuario.ReadDateTime(estado, "UltimoBackupAuto", 0);
        // The difference is in days, so times 24 gives hours, cut to whole ones. The 1e-9 keeps an
        // exact 6 hours from being cut to 5 by rounding. With an interval of 6 and a last run at
        // 08:00, 13:59 gives 5 and is not due, 14:00 gives 6 and is.
        if (static_cast<long long>((agora - ultimo) * 24.0 + 1e-9) < cfg.IntervaloHoras) return false;
    }

    const std::string pasta = IncludeTrailingPathDelimiter(cfg.Diretorio);
    // For EMPRESA at 14:05 the name is EMPRESA_, the short day name, six digits of date and
    // _14h05m.fbk. The expression given to LiberarGeracao below describes this same form, so the
    // two must change together.
    const std::string fbk =
        pasta + banco.NomeBase + "_" + FormatDateTime("ddd\"_\"ddmmyy\"_\"hh\"h\"nn\"m\"", agora) + ".fbk";
    const std::string log = ChangeFileExt(fbk, ".log");

    // Sends the outcome to the backup log under the CNPJ read from the database. If that fails
    // after a good backup the exception goes on to the caller; after a failed one the report is
    // sent again with an empty CNPJ.
    auto relatar = [&](bool resultado) {
        try {
            const std::string cnpj =
                ManterCaracteres(LerCNPJBanco(banco.Caminho, banco.Usuario, banco.Senha),
                                 "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
            EnviarLogBackup(cnpj, banco.NomeSistema, pasta, Now(), resultado);   // station's clock: the run's instant
        } catch (const rtl::Exception& e) {
            LogFalha("GravarLogBackup", fbk, e.Message());
            if (resultado) throw;
            // A failed backup is reported even when the database cannot be read.
            EnviarLogBackup("", banco.NomeSistema, pasta, Now(), false);   // station's clock: the run's instant
        }
    };
    // Whatever fails (the folder out of reach, its log that cannot be
    // written, the service), the user is told, the log says it and the
    // program goes on: a backup never keeps a station from its database.
    TStringList linhas;
    std::string erro;
    bool sucesso = false;
    try {
        // The folder is checked and created only for a local database; for a remote one this step
        // is skipped.
        if (db::TConexao::Ler(banco.Caminho).Local() && !DirectoryExists(pasta) && !ForceDirectories(pasta))
            throw Exception("Não foi possível criar a pasta de destino do backup: " + pasta);
        sucesso = FazerBackup(banco.Caminho, fbk, linhas, log, banco.Usuario, banco.Senha, TamanhoArquivoBackup,
                              true, &erro);
    } catch (const std::exception& e) {
        erro = e.what();
        ui::MessageDlg("Não foi possível fazer o backup da base de dados.\r\rMensagem: " + erro, ui::mtError,
                       ui::mbOK);
    }
    // Returns before the slot and the time are written, so the previous generations stay recorded
    // and the next check finds the backup still due.
    if (!sucesso) {
        LogFalha("[E] BackupAutomatico", fbk, erro.empty() ? std::string(TextoBackupIncompleto) : erro);
        try {
            relatar(false);
        } catch (const std::exception&) {
        }
        return false;
    }

    const int manter = cfg.Manter < 1 ? 1 : cfg.Manter;
    // Slots run from 1 to manter and wrap: with 3 kept, slot 3 is followed by 4, which becomes 1.
    // This also brings back a stored number left too high when the kept count is lowered.
    int slot = usuario.ReadInteger(estado, "NumUltimaCopia", 0) + 1;
    if (slot > manter || slot < 1) slot = 1;
    const std::string chave = "CaminhoCopia" + IntToStr(slot);
    // Read before the slot is overwritten below, as this is the last record of the file to be
    // released.
    const std::string antigo = usuario.ReadString(estado, chave, "");

    std::string registrado = fbk;
    if (cfg.Compactar) {
        try {
            const std::string zip = CompactarBackup(fbk);
            // Set only once the zip exists. If compression throws, the uncompressed file remains
            // the recorded backup.
            registrado = zip;
            bool excluido = false;
            // Another program may hold the file for a moment, so there are five tries with a
            // second between them, at most 4 s of waiting. A file already gone counts as deleted.
            for (int tentativa = 0; tentativa < 5 && !excluido; ++tentativa) {
                if (tentativa) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                excluido = DeleteFile(fbk) || !FileExists(fbk);
            }
            if (!excluido) {
                LogFalha("CompactarBackup", fbk, "Erro ao excluir o arquivo de origem");
                ui::MessageDlg("Impossível excluir o arquivo de origem após a compactação do backup. Ele pode estar "
                               "bloqueado por outro aplicativo\r\nTente excluir o arquivo manualmente\r\n"
                               "Nome do arquivo: " + fbk,
                               ui::mtWarning, ui::mbOK);
            }
        } catch (const rtl::Exception& e) {
            LogFalha("CompactarBackup", fbk, e.Message());
            ui::MessageDlg("Ocorreu um erro ao compactar o arquivo destino " + fbk + "\r\rMensagem: " + e.Message(),
                           ui::mtWarning, ui::mbOK);
        }
    }

    usuario.WriteString(estado, chave, registrado);
    usuario.WriteInteger(estado, "NumUltimaCopia", slot);
    // Stores agora, the instant used for the due test and the file name, so the time the backup
    // took does not shift the interval.
    usuario.WriteDateTime(estado, "UltimoBackupAuto", agora);
    usuario.UpdateFile();
    // The generation replaced goes once the new one is recorded, and only a
    // backup of this database in its folder.
    const std::string motivo = LiberarGeracao(antigo, fbk, pasta,
                                              ExpressaoLiteral(banco.NomeBase) + "_[^_/]+_[0-9]{6}_[0-9]{2}h[0-9]{2}m");
    // An old file that could not be released is only logged; the new backup stands.
    if (!motivo.empty()) LogFalha("[A] BackupAutomatico", fbk, motivo);

    relatar(true);
    ui::MessageDlg("Backup concluído com sucesso", ui::mtInformation, ui::mbOK);
    return true;
}

int CopiarBackups(const std::string& nomeBase, const std::string& destino, const std::string& nomeConfiguracao) {
    if (Trim(destino).empty()) throw Exception("Informe o destino para a transferência dos backups");
    const int manter = LerConfiguracaoBackup(nomeConfiguracao.empty() ? nomeBase : nomeConfiguracao).Manter;
    const TIniFile usuario(ArquivoIniUsuario());
    // With no slot recorded the walk starts at the last one and wraps to 1.
    int inicio = usuario.ReadInteger(nomeBase, "NumUltimaCopia", manter);
    if (inicio < 1) inicio = 1;
    // From the slot written last upward, then from 1 back to it: every slot
    // once, also when the stored slot lies beyond the kept count.
    const int ultimo = std::max(manter, inicio);
    std::vector<std::string> arquivos;
    for (int i = 0; i < ultimo; ++i) {
        // With inicio 2 and ultimo 3 the slots come as 2, 3, 1. Empty slots and files no longer on
        // disk are passed over.
        const int slot = (inicio - 1 + i) % ultimo + 1;
        const std::string arquivo = usuario.ReadString(nomeBase, "CaminhoCopia" + IntToStr(slot), "");
        if (!arquivo.empty() && FileExists(arquivo)) arquivos.push_back(arquivo);
    }
    if (arquivos.empty()) throw Exception("Nenhum arquivo de backup localizado");

    const std::string pasta = IncludeTrailingPathDelimiter(Trim(destino));
    int copiados = 0;
    std::string erros;
    for (const std::string& arquivo : arquivos) {
        std::string erro;
        // Checked for each file, as the recorded paths may lie on different drives. A refused or
        // failed file adds a line to erros and the others are still copied.
        if (MesmaUnidade(arquivo, pasta)) {
            erro = "A unidade de origem e destino devem ser diferentes";
        } else {
            // Cleared so that an older error is not reported for this copy. If the copy fails
            // without setting it, EIO supplies the text.
            errno = 0;
            if (CopyFile(arquivo, pasta + ExtractFileName(arquivo), true)) ++copiados;
            else erro = SysErrorMessage(errno ? errno : EIO);
        }
        if (!erro.empty()) {
            if (!erros.empty()) erros += "\r";
            erros += arquivo + ": " + erro;
        }
    }
    const std::string contagem = Format("\r\r%d backups copiados.", {copiados});
    if (!erros.empty())
        ui::MessageDlg("Ocorreram erros durante a cópia dos backups: \r\r" + erros + contagem, ui::mtWarning, ui::mbOK);
    else
        ui::MessageDlg("Cópia dos backups efetuada com sucesso." + contagem, ui::mtInformation, ui::mbOK);
    return copiados;
}

TBancoBackup BancoBackupDoModulo() {
    TBancoBackup b;
    if (!DMDados) return b;
    b.Caminho = DMDados->BDDados.DatabaseName;
    if (b.Caminho.empty()) return b;
    b.Usuario = DMDados->BDDados.ParamValue("user_name");
    b.Senha = DMDados->BDDados.ParamValue("password");
    b.NomeBase = NomeBaseDadosDe(b.Caminho);
    b.NomeSelecionado = DMDados->GetNomeBaseSelecionada();
    b.NomeSistema = LerInfoVersao("", "ProductName");
    return b;
}

void RegistrarBackupAutomatico() {
    // The connection is looked up at each call, not at registration, because the module connects
    // only later. An empty path means there is nothing to back up.
    ServicosDados().BackupAutomatico = [](int momento, bool verificar) {
        const TBancoBackup b = BancoBackupDoModulo();
        if (b.Caminho.empty()) return;
        BackupAutomatico(b, momento, verificar);
    };
    ServicosDados().CopiarBackups = [](const std::string& destino) {
        const TBancoBackup b = BancoBackupDoModulo();
        CopiarBackups(b.NomeBase, destino, NomeConfiguracaoBackup(b));
    };
}

}  // namespace quarv
