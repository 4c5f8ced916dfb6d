#pragma once
// Agronomic prescriptions (RECEITUARIO_AGRONOMICO), one per order item of an
// agrochemical: generated after a sale from the item, the client's rural
// property, the product's agrochemical data and the company's agronomist,
// completed by the user and numbered from "receituarioagronomico.proximo_numero".
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv {

class TDMCidades;

class TDMReceituarioAgronomico : public TDMCadastro {
public:
    explicit TDMReceituarioAgronomico(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                      bool ModoInterno = false);

    std::string GetSQLPrincipal() override;
    void AoAlterarBancoDados() override;
    void AntesConfirmar() override;

    // The prescription of the order item, when it has none: a new record
    // filled from the sale, then the dialog; a save on its OK. True when a
    // prescription was stored now.
    bool GerarReceituario(int Pedido, int Item);
    // The cities' search: 1 the property's city, 2 the agronomist's.
    void PesquisarCidade(int Tipo);
    // The dialog on the current record (the registered window; none: cancelled).
    static void RegistrarDialogo(std::function<bool(TDMReceituarioAgronomico&)> Dialogo);

private:
    void preencher(int Pedido, int Item);
    void validarNumero(db::TField& f);
    void validarCPF(db::TField& f);
    void validarCidade(db::TField& f, const char* nome, const char* uf, std::string& nomeLembrado,
                       std::string& ufLembrada);
    void nomeCidadeDigitado(db::TField& f, const char* codigo, const char* colunaBusca, const std::string& lembrado);
    TDMCidades& cidades();
    TDMCidades* FCidades = nullptr;
    std::string FNomeCidadeImovel, FUFImovel, FNomeCidadeProfissional, FUFProfissional;
    bool FEscrevendoCidade = false;
};

// The after-sale offer: the prescription of the order item, on a module of
// its own (on the main connection when bd is null).
void GerarReceituarioDaVenda(int Numero, int Item, db::TIBDatabase* bd = nullptr);

// The printed prescriptions of a sale: the report "ReceituarioAgro" on its
// number, in the preview or straight to the printer.
void ImprimirReceituarios(int Numero, bool Visualizar);

}  // namespace quarv
