#pragma once
// The ore-intake program's data module: its own database (lots, seals,
// shipments, its parameters and report store) and the business-management
// database (users and rights, members, products, indices, purchases and
// payables), both opened at start and again on demand; the "sessao" event of
// the edit lock; the settings of both connections in the program's INI file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/db/IBDatabase.h"
#include "platform/db/IBEvents.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Component.h"

namespace quarv::vovozez {

// The connection is up, made again first when it was lost and opens on
// demand; false, the failure logged, when it cannot be made.
bool ConectadaOuRefeita(db::TIBDatabase& bd);

class TDMDados : public ui::TComponent {
public:
    // Runs the start-up sequence: both connections opened from the settings
    // (a failure is shown and leaves that connection closed), the delivered
    // report templates imported, the company keys written.
    explicit TDMDados(ui::TComponent* AOwner = nullptr);
    ~TDMDados() override;

    db::TIBDatabase bdDados;   // own database
    db::TIBDatabase bdQuarv;   // business-management database
    db::TIBEvents EventosBD;   // "sessao" on bdDados

    // The business-management connection is up, made again first when it
    // was lost (the server restarted, the network dropped it); one closed
    // on purpose (Desconectar) stays closed.
    bool Conectado() { return ConectadaOuRefeita(bdQuarv); }
    // The same for the own database.
    bool ConectadoProprio() { return ConectadaOuRefeita(bdDados); }
    // Both closed on purpose (a database not at the program's level): no
    // operation opens them again.
    void Desconectar();
    db::TIBDatabase& BDQuarv() { return bdQuarv; }
    std::string CaminhoBDDados() const { return caminhoDados_; }
    std::string NomeBaseDados() const;
    std::string NomeEmpresa();
    std::string CNPJEmpresa();
    std::string EnderecoEmpresa();
    std::string VersaoBancoDados();
    std::string VersaoBancoQuarv();
    std::string LerVersaoBanco(db::TIBDatabase& bd);
    void RegistrarEventos();
    void EventosBDEventAlert(const std::string& evento);
    // Posts the event on the own database; a failure is only logged.
    void GerarEvento(const std::string& evento);
    // The database name chosen in the database list at start (empty when the
    // list was not used).
    const std::string& GetNomeBaseSelecionada() const { return nomeBaseSelecionada_; }

    // Chooses a database from the list when the own settings name none:
    // (chosen name, path); false when cancelled. The program sets the
    // station's database list (InstalarEscolhaBaseDados); unset, none is chosen.
    static std::function<bool(std::string& nome, std::string& caminho)>& EscolherBaseDados();

private:
    // The first start of the program for this user (see the .cpp).
    void PrepararPrimeiroInicio();
    // Each connected database brought up to the program's level (the own
    // one's steps, the business one's steps and definitions), told in the
    // log; false when either is not at it afterwards (left as it is: the
    // main window refuses it).
    bool ConferirNiveis();
    void DataModuleCreate();
    std::string caminhoDados_;
    std::string nomeBaseSelecionada_;
};

// The one instance (null before creation and after freeing).
extern TDMDados* DMDados;

// A transaction ("read_committed", "rec_version", "nowait") on the own
// database, or on the connection given.
std::unique_ptr<db::TIBTransaction> CriarTransacao();
std::unique_ptr<db::TIBTransaction> CriarTransacaoQuarv(db::TIBDatabase& bd);
// Now on the shop's clock, as the own database's session counts it.
rtl::TDateTime DataHoraServidor();
// "select gen_id(<gerador>, <incremento>)" on the connection (the
// business-management one when null); the generator name must be a plain
// identifier.
int64_t GenID(const std::string& gerador, int incremento, db::TIBDatabase* bd = nullptr);
// The own and business-management connection of the running program.
db::TIBDatabase& BancoDados();
db::TIBDatabase& BancoQuarv();

}  // namespace quarv::vovozez
