#pragma once
// The "Controle de Entrega" of a delivery: the form the driver takes with the
// goods and the recipient signs. Its layout comes from the setting
// "entregas.layout_impressao": 0 the stored report "Entregas1", 1 the text
// page of a dot-matrix printer, 2 the stored report "Entregas4", 3 the
// receipt printer's text, anything else nothing.
//
// The delivery is read once into TDadosControleEntrega; the two text layouts
// are built from it by plain functions.
#include <string>
#include <vector>

#include "business/sales/ComprovantePedido.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

struct TItemControleEntrega {
    // Only when grouped by order (else 0 and empty).
    int Pedido = 0, Item = 0;
    rtl::TDateTime DataVenda = 0;
    int Funcionario = 0;
    std::string NomeVendedor;
    std::string Produto, Descricao, Unidade;
    double Quantidade = 0;
};

struct TDadosControleEntrega {
    bool Encontrado = false;
    int ID = 0;
    rtl::TDateTime Emissao = 0;
    int Destinatario = 0;
    std::string NomeDestinatario, CPFCNPJ, Telefone;
    std::string Endereco, Bairro, CEP, Cidade, UF;
    std::string Observacoes;
    std::vector<TItemControleEntrega> Itens;
};

// The company as the form's header shows it.
struct TEmpresaControleEntrega {
    std::string Nome, RazaoSocial, CNPJCPF, InscricaoEstadual;
    int TipoInscricao = 0;   // 0 CNPJ, 1 CPF, other: no line
    std::string Logradouro, Numero, Bairro, CEP, Cidade, UF, Endereco, Telefone;
};

TDadosControleEntrega LerDadosControleEntrega(int ID, bool AgruparPedido, db::TIBDatabase* bd = nullptr);
TEmpresaControleEntrega LerEmpresaControleEntrega(db::TIBDatabase* bd = nullptr);

// The text page (layout 1): 33 lines a page, the items from line 17, a
// continuation mark and a page header past line 30, the date and signature
// lines on lines 32 and 33 of the last page.
TPaginasTexto MontarControleEntregaMatricial(const TDadosControleEntrega& d, const TEmpresaControleEntrega& e);
// The receipt printer's lines (layout 3); C is the printer's column count in
// the condensed font.
std::vector<std::string> LinhasControleEntregaMiniImpressora(const TDadosControleEntrega& d,
                                                             const TEmpresaControleEntrega& e, int C);

// Prints the delivery in the layout of the setting; the text page goes to the
// preview ("Visualizar Impressão"). A stored report missing from the report
// store says so.
void ImprimirControleEntrega(int ID, db::TIBDatabase* bd = nullptr);

}  // namespace quarv
