/*
 * Fetches the list of a company's backups from the maker's service, marks the doubtful ones and
 * turns the result into a warning for the user. Config and CNPJ must be set before
 * ConsultarBackups, which counts the warnings by Config's limits; TextoAvisos and VerificarAvisos
 * then work on the records, totals and times it leaves behind. The notification settings and the
 * last transfer live in the database, the interval and kept count in the station's INI, and the
 * time of each user's last check in the per-user INI.
 */
#include "common/BackupDados.h"

#include "common/BackupAutomatico.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/ServicosFabricante.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;

namespace quarv {

namespace {

// "yyyy-mm-dd" and "hh:nn:ss" (either may be missing).
TDateTime LerDataHora(const std::string& data, const std::string& hora) {
    // A part that does not scan adds 0, and the seconds may be missing: an empty date with 10:30
    // gives 0.4375, the fraction of a day.
    TDateTime d = 0, t = 0;
    int a = 0, m = 0, dia = 0, h = 0, n = 0, s = 0;
    if (std::sscanf(data.c_str(), "%d-%d-%d", &a, &m, &dia) == 3) TryEncodeDate(a, m, dia, d);
    if (std::sscanf(hora.c_str(), "%d:%d:%d", &h, &n, &s) >= 2) TryEncodeTime(h, n, s, 0, t);
    return d + t;
}

// The user's code is part of the key, so one user's check does not renew the mark of another.
std::string ChaveVerificacao(int codigoUsuario) { return "UltimaVerificacao." + IntToStr(codigoUsuario); }

// The last transfer is kept as text in the short date and long time format.
constexpr const char* FormatoTransferencia = "dd/mm/yyyy hh:nn:ss";

std::string LerTexto(const std::string& nome, db::TIBDatabase* bd) {
    std::string valor;
    LerConfiguracao(nome, "", false, valor, bd);
    return valor;
}

}  // namespace

void TDMBackup::CarregarConfiguracao() {
    TConfigAvisosBackup& c = Config;
    c.NotificarAvisos = LerConfiguracaoBool("backup.notificar_avisos", true, false, Banco);
    c.QtdAvisosNotificacao = LerConfiguracaoInt("backup.qtd_avisos_notificacao", 1, false, Banco);
    c.QtdBackupsNotificacao = LerConfiguracaoInt("backup.qtd_backups_notificacao", 10, false, Banco);
    c.FrequenciaNotificacao = LerConfiguracaoInt("backup.frequencia_notificacao", 20, false, Banco);
    // The spelling of this key is the one used when writing; a stored value is found only under
    // the same text.
    c.NotificarTransferencia = LerConfiguracaoBool("backup.notificar_tranferencia", true, false, Banco);
    c.PastaTransferencia = LerTexto("backup.path_tranferencia", Banco);
    // not typed: a stored setting, written by the program
    c.UltimaTransferencia = StrToDateTimeDef(LerTexto("backup.ultima_transferencia", Banco), 0);
    // These two belong to the station's backup schedule and are only read here; GravarConfiguracao
    // does not write them back.
    const TConfiguracaoBackup estacao = LerConfiguracaoBackup(NomeBase);
    c.Intervalo = estacao.IntervaloHoras;
    c.Manter = estacao.Manter;
}

// Saves the five notification settings. The folder and time of the last transfer are written by
// RegistrarTransferencia alone.
void TDMBackup::GravarConfiguracao() const {
    const TConfigAvisosBackup& c = Config;
    // The quarv:: prefix is needed because this method's own name hides the free function.
    quarv::GravarConfiguracao("backup.notificar_avisos", TipoConfigBooleano, c.NotificarAvisos ? 1 : 0, Banco);
    quarv::GravarConfiguracao("backup.qtd_avisos_notificacao", TipoConfigInteiro, c.QtdAvisosNotificacao, Banco);
    quarv::GravarConfiguracao("backup.qtd_backups_notificacao", TipoConfigInteiro, c.QtdBackupsNotificacao, Banco);
    quarv::GravarConfiguracao("backup.frequencia_notificacao", TipoConfigInteiro, c.FrequenciaNotificacao, Banco);
    quarv::GravarConfiguracao("backup.notificar_tranferencia", TipoConfigBooleano, c.NotificarTransferencia ? 1 : 0,
                              Banco);
}

void TDMBackup::RegistrarTransferencia(const std::string& pasta, TDateTime momento) {
    // The database is written first, so if that throws, Config still shows the former transfer.
    // The text must stay readable for StrToDateTimeDef in CarregarConfiguracao, where unreadable
    // text becomes 0, meaning no transfer.
    quarv::GravarConfiguracao("backup.ultima_transferencia", TipoConfigTexto,
                              FormatDateTime(FormatoTransferencia, momento), Banco);
    quarv::GravarConfiguracao("backup.path_tranferencia", TipoConfigTexto, pasta, Banco);
    Config.UltimaTransferencia = momento;
    Config.PastaTransferencia = pasta;
}

void TDMBackup::SetCNPJ(const std::string& cnpj) { CNPJ = SomenteNumeros(cnpj); }

void TDMBackup::ConsultarBackups() {
    // An invalid number throws to the caller, while a failed query further down is shown to the
    // user and simply returns.
    if (!CPFCNPJValido(CNPJ)) throw Exception("CPF/CNPJ inválido");
    // Without the maker's services there is nothing to ask.
    if (EnderecoServicosWeb().empty()) return;
    // Collected apart, so an error halfway through the answer leaves the records and totals of the
    // previous query untouched.
    std::vector<TRegistroBackup> lidos;
    try {
        net::THttpRequest r;
        r.Method = "POST";
        r.Url = UrlServicoWeb("/ws/TRWS_BackupConsulta.php");
        r.TimeoutMs = 4000;
        r.SetForm({{"NOME_SISTEMA", NomeSistema}, {"CNPJ", CNPJ}});
        const net::THttpResponse resposta = ClienteServicosWeb().Execute(r);
        // Turns an HTTP error status into an exception, so it takes the same path as a lost
        // connection.
        if (!resposta.Ok()) throw net::ENetError(Format("HTTP %d %s", {resposta.StatusCode, resposta.StatusText}),
                                                 net::TTipoFalhaRede::Outro);
        const json::TJSONArray lista = json::TJSONArray::Parse(resposta.Body);
        for (int i = 0; i < lista.Count(); ++i) {
            if (!lista[i].IsObject()) continue;
            const json::TJSONObject& o = lista[i].AsObject();
            TRegistroBackup b;
            b.cnpj = o.GetString("cnpj");
            b.nome_sistema = o.GetString("nome_sistema");
            b.data = LerDataHora(o.GetString("data"), o.GetString("hora"));
            const std::string atual = o.GetString("datahora_atual");
            // The first 10 characters are the date and the time starts at index 11, after the
            // separator. A text with no time passes an empty hour, which adds 0.
            b.datahora_atual = LerDataHora(atual.substr(0, 10), atual.size() > 11 ? atual.substr(11) : "");
            b.sucesso = o.GetInt("sucesso") != 0;
            b.nuvem = o.GetInt("dropbox") != 0;
            b.dir_destino = o.GetString("dir_destino");
            lidos.push_back(std::move(b));
        }
    } catch (const std::exception& e) {
        // A log that cannot be written must not keep the message from the user.
        try {
            GravarLog(Format("[E] %s : %s", {std::string("TDMBackup"), std::string(e.what())}));
        } catch (const std::exception&) {
        }
        ui::MessageDlg(std::string("Ocorreu um erro ao verificar os últimos backups\r\rMensagem: ") + e.what(),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    Registros = std::move(lidos);
    Avisos = 0;
    // Start again from 0, as the loop below only ever raises the two backup times.
    UltimoBackup = UltimoBackupSemAvisos = HoraServico = 0;
    for (size_t i = 0; i < Registros.size(); ++i) {
        TRegistroBackup& b = Registros[i];
        const std::string pasta = LowerCase(b.dir_destino);
        const bool pastaNuvem = pasta.find("dropbox") != std::string::npos || pasta.find("megasync") != std::string::npos;
        // The first matching reason wins: failure, then cloud program not running, then a folder
        // outside the cloud. A successful backup in a cloud folder with nuvem set keeps obs empty,
        // and an empty obs is what counts as free of warnings.
        if (!b.sucesso) b.obs = "Falha na execução do backup";
        else if (pastaNuvem && !b.nuvem) b.obs = "Aplicativo de nuvem não estava em execução";
        else if (!pastaNuvem) b.obs = "Diretório de destino não monitorado pelo aplicativo de nuvem";
        b.tempo = TempoDecorrido(b.data, b.datahora_atual);
        // Only the first QtdBackupsNotificacao records in the service's order are counted: with
        // 10, those at index 0 to 9. The two times below take every record into account.
        if (!b.obs.empty() && static_cast<int>(i) < Config.QtdBackupsNotificacao) ++Avisos;
        if (b.obs.empty() && b.data > UltimoBackupSemAvisos) UltimoBackupSemAvisos = b.data;
        if (b.data > UltimoBackup) UltimoBackup = b.data;
        HoraServico = b.datahora_atual;
    }
    Carregado = true;
    // The former mark is read before the next statement overwrites it; TextoAvisos measures from
    // it.
    UltimaVerificacaoAnterior = UltimaVerificacao();
    // station's clock: the station's own record of its last check
    TIniFile(ArquivoIniUsuario()).WriteDateTime("Backup." + NomeBase, ChaveVerificacao(CodigoUsuario), Now());
}

TDateTime TDMBackup::UltimaVerificacao() const {
    return TIniFile(ArquivoIniUsuario()).ReadDateTime("Backup." + NomeBase, ChaveVerificacao(CodigoUsuario), 0);
}

bool TDMBackup::SemBackupRecente() const {
    // Compares two times given by the service, so the station's clock plays no part. If every
    // record has a warning, UltimoBackupSemAvisos is 0 and the gap is huge. With no records both
    // are 0, and TextoAvisos has a separate line for that.
    return HoursBetween(HoraServico, UltimoBackupSemAvisos) >= Config.FrequenciaNotificacao;
}

bool TDMBackup::TransferenciaAntiga(TDateTime agora) const {
    // An interval of 6 hours with 6 kept copies gives 36 hours, the time in which the scheduled
    // backups go once through all slots. The product is made in 64 bits so that large settings do
    // not overflow. No recorded transfer counts as old.
    return Config.UltimaTransferencia == 0 ||
           HoursBetween(agora, Config.UltimaTransferencia) >= static_cast<int64_t>(Config.Intervalo) * Config.Manter;
}

// Each condition adds its own line, so several can appear together; an empty result means there is
// nothing to warn about.
std::string TDMBackup::TextoAvisos(TDateTime agora) const {
    std::vector<std::string> linhas;
    if (Registros.empty()) linhas.push_back("Nenhum backup foi encontrado!");
    if (SemBackupRecente())
        linhas.push_back(Format("Último backup com sucesso foi feito há mais de %d horas", {Config.FrequenciaNotificacao}));
    if (Avisos >= Config.QtdAvisosNotificacao)
        linhas.push_back(Format("Houve %d avisos nos últimos %d backups", {Avisos, Config.QtdBackupsNotificacao}));
    // The hours since the query before this one: this query has just renewed
    // the mark, which would otherwise hide the warning.
    if (TransferenciaAntiga(agora) && Config.NotificarTransferencia &&
        HoursBetween(agora, UltimaVerificacaoAnterior) >= Config.FrequenciaNotificacao) {
        // Age can be stated only for a recorded transfer; 0 gets the text for none found.
        if (Config.UltimaTransferencia != 0)
            linhas.push_back(Format("Última transferência de backups para unidade externa foi há mais de %d horas\r"
                                    "Faça uma transferência de dados",
                                    {Config.Intervalo * Config.Manter}));
        else
            linhas.push_back("Nenhuma transferência de backups para unidade externa foi localizada");
    }
    std::string texto;
    for (const std::string& l : linhas) texto += (texto.empty() ? "" : "\r") + l;
    return texto;
}

void TDMBackup::VerificarAvisos(TDateTime agora) {
    const std::string texto = TextoAvisos(agora);
    // Without warnings neither the message nor the window appears.
    if (texto.empty()) return;
    ui::MessageDlg("ATENÇÃO!\r\r" + texto + "\r\rContate o administrador do sistema", ui::mtWarning, ui::mbOK);
    // Opened after the message, and only when a window routine has been set.
    if (MostrarJanela) MostrarJanela(*this);
}

}  // namespace quarv
