#pragma once
// The members, clients and products of the business-management database as
// the lot and shipment windows and the report selections look them up: three
// registers of the framework that only read, each bound to that connection
// when made, searched by code and by name through the search window.
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv::vovozez {

// What the three share: bound to the business-management connection at
// creation; the inactive rows left out unless asked for before opening.
class TDMConsultaQuarv : public TDMCadastro {
public:
    // On the business-management connection unless one is given.
    explicit TDMConsultaQuarv(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                              bool ModoInterno = false);
    void SetMostrarInativos(bool Valor) { FMostrarInativos = Valor; }
    bool MostrarInativos() const { return FMostrarInativos; }

protected:
    bool FMostrarInativos = false;
};

// Cooperative members (COOPERADOS with their person).
class TDMCooperados : public TDMConsultaQuarv {
public:
    explicit TDMCooperados(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                           bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

// Clients, the recipients of lots and shipments: never those in situation
// 'N', nor those without an address and city.
class TDMCliente : public TDMConsultaQuarv {
public:
    explicit TDMCliente(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

// Products (active: situation 'A').
class TDMProduto : public TDMConsultaQuarv {
public:
    explicit TDMProduto(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

// Runs the module's search window and gives the chosen row's CODIGO (as
// text); empty when nothing was chosen.
std::string PesquisarCodigo(TDMCadastro& DM);

}  // namespace quarv::vovozez
