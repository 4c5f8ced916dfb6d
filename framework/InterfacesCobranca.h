#pragma once
// Collections and due dates, as the main window uses them.
#include "framework/Interfaces.h"

namespace quarv {

class IServicosCobranca {
public:
    virtual ~IServicosCobranca() = default;
    // Whether open receivables are scheduled for collection today.
    virtual bool ExisteAgendaCobrancaHoje() = 0;
    // The due-date notice for the kinds of documents the user may see.
    virtual void AvisarVencimentos(bool pagar, bool receber, bool chequesEmitidos, bool chequesRecebidos) = 0;
    // After every login: the open payable settlement modules and cheque
    // settlement forms take the new user.
    virtual void AplicarNovoUsuario() = 0;
    // The collections register module (COBRANCA with ITCOBRANCA).
    virtual TDMCadastro* CriarDMCobranca(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) = 0;
};

void RegistrarServicosCobranca(IServicosCobranca* servicos);
IServicosCobranca& ServicosCobranca();
bool ServicosCobrancaDisponiveis();

}  // namespace quarv
