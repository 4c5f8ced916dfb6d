#pragma once
// "Monitor NFC-e": the window one station of the company keeps open. It
// issues the NFC-e of the day's counter sales that asked for one, switches
// the company's NFC-e emission between normal and offline contingency (by
// hand, or by testing the connection), sends the notes left pending when
// normal emission returns, and shows the authority's service status. Only
// one station of a company monitors: it holds its company's row of
// MONITOR_NFCE locked while it does.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
class TIBTransaction;
}  // namespace db
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBGrid;
class TLabel;
class TMemo;
class TTimer;
}  // namespace ui

namespace quarv {

class TDMNotaFiscal;
class TDMNotasFiscais;

class TFormMonitorNFe : public ui::TForm {
public:
    explicit TFormMonitorNFe(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TFormMonitorNFe() override;

    ui::TCheckBox* chkMonitorarNFe;
    ui::TComboBox* cbTipoEmissaoNFe;
    ui::TCheckBox* chkAtualizarTipoEmissaoNFCe;
    ui::TButton* btnConsultarDisponibilidadeServicoNFe;
    ui::TLabel* lblStatusServico;
    ui::TDBGrid* grdVendas;
    ui::TMemo* mmLog;
    ui::TButton* btnFechar;
    ui::TTimer* tmrNFe;
    ui::TTimer* tmrNFeOffline;
    db::TIBQuery qryVendas;
    db::TDataSource dsVendas;

    // The issuing module's component for the company's NFC-e.
    void ConfigurarNFe();
    // The three steps of a sales tick.
    void EmitirNFCeVendas();
    void TransmitirNFCePendentesComoOffline();
    void AtualizarTipoEmissao();
    // The pending-notes tick.
    void AutorizarPendentes();
    void ConsultarStatusServico();
    // Frees the company's monitor row.
    void LiberarArquivoControle();
    bool Monitorando() const { return FControle != nullptr; }
    TDMNotasFiscais& Notas() { return *FNotas; }

    // The connection test (a TCP connection to the address by default).
    std::function<bool(const std::string& URL)> TestarConexao;

private:
    void chkMonitorarNFeClick();
    void cbTipoEmissaoNFeChange();
    void registrar(const std::string& Linha);
    // The IDs of the notes the issuing module's filter gives.
    std::vector<int> notasFiltradas(std::initializer_list<const char*> Condicoes);
    bool contingencia();
    void escreverContingencia(bool Offline, const std::string& Motivo);
    db::TIBDatabase* FBancoDados;
    std::unique_ptr<db::TIBTransaction> FControle;
    std::unique_ptr<db::TIBTransaction> FLeitura;   // the sales list's
    TDMNotaFiscal* FGeracao = nullptr;
    TDMNotasFiscais* FNotas = nullptr;
    int64_t FContador = 0;
    int FPeriodoTeste = 40;
    std::string FURLTeste;
    int FUltimoTipo = 255;
    bool FMudandoTipo = false;
};

// Opens the monitor at start-up when the station monitors.
void AbrirMonitorNFeSeConfigurado();

}  // namespace quarv
