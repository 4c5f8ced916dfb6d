#pragma once
// The backups the maker's backup-status service has recorded for the company,
// and the warnings drawn from them (failures, an old last backup, no recent
// copy to an external drive).
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// One backup the service recorded.
struct TRegistroBackup {
    std::string cnpj, nome_sistema, dir_destino;
    rtl::TDateTime datahora_atual = 0;   // the service's current time
    rtl::TDateTime data = 0;             // date and time of the backup
    bool sucesso = false;
    bool nuvem = false;                  // a cloud client ran
    std::string obs;                     // "Avisos"
    std::string tempo;                   // "Tempo"
};

// The notification settings (keys "backup.*" of the settings store) and the
// station's backup settings they are weighed against.
struct TConfigAvisosBackup {
    bool NotificarAvisos = true;         // "backup.notificar_avisos"
    int QtdAvisosNotificacao = 1;        // "backup.qtd_avisos_notificacao"
    int QtdBackupsNotificacao = 10;      // "backup.qtd_backups_notificacao"
    int FrequenciaNotificacao = 20;      // "backup.frequencia_notificacao", hours
    bool NotificarTransferencia = true;  // "backup.notificar_tranferencia"
    rtl::TDateTime UltimaTransferencia = 0;   // "backup.ultima_transferencia"
    std::string PastaTransferencia;      // "backup.path_tranferencia"
    int Intervalo = 6;                   // hours between automatic backups
    int Manter = 6;                      // generations kept
};

class TDMBackup {
public:
    void SetCNPJ(const std::string& cnpj);   // keeps the digits
    void SetRazaoSocial(const std::string& razao) { RazaoSocial = razao; }
    std::string CNPJ, RazaoSocial;
    std::string NomeSistema = "QUARV";
    // The INI section "Backup." + NomeBase keeps "UltimaVerificacao." + CodigoUsuario.
    std::string NomeBase;
    int CodigoUsuario = 0;
    TConfigAvisosBackup Config;
    // Where the "backup.*" keys live; the main connection when null.
    db::TIBDatabase* Banco = nullptr;

    // Config from the settings store, and Intervalo and Manter from the
    // station's backup settings of NomeBase.
    void CarregarConfiguracao();
    // Writes the notification keys of Config to the settings store.
    void GravarConfiguracao() const;
    // Records a copy of the backups to pasta made at momento.
    void RegistrarTransferencia(const std::string& pasta, rtl::TDateTime momento);

    // When this user last asked the backup-status service (machine-wide INI).
    rtl::TDateTime UltimaVerificacao() const;
    // Asks "/ws/TRWS_BackupConsulta.php"; a failure is logged and shown and
    // leaves Carregado false.
    void ConsultarBackups();
    bool SemBackupRecente() const;
    bool TransferenciaAntiga(rtl::TDateTime agora) const;
    // The warnings, shown with the backup window (MostrarJanela) when any.
    void VerificarAvisos(rtl::TDateTime agora);
    std::string TextoAvisos(rtl::TDateTime agora) const;
    std::function<void(TDMBackup&)> MostrarJanela;

    std::vector<TRegistroBackup> Registros;
    bool Carregado = false;
    int Avisos = 0;
    rtl::TDateTime UltimoBackup = 0;
    rtl::TDateTime UltimoBackupSemAvisos = 0;
    rtl::TDateTime HoraServico = 0;
    rtl::TDateTime UltimaVerificacaoAnterior = 0;
};

}  // namespace quarv
