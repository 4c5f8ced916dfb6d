#pragma once
// For the issuing tests: the notes database (a company in São Paulo, two
// clients, products and sales, from the generation's tests) and notes made
// from those sales by the generation; an issuing module on that database.
// Include only from *_test.cpp files.
#include <string>
#include <vector>

#include "business/invoices/NotaFiscalDados.h"
#include "business/invoices/NotasTeste.h"
#include "fiscal/issuing/NotasFiscaisDados.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"

namespace quarv::teste {

inline db::TIBDatabase& BaseEmissao() {
    db::TIBDatabase& bd = BaseVariantes();
    static bool preparada = false;
    if (!preparada) {
        PrepararCadastrosNotas(bd);
        preparada = true;
    }
    return bd;
}

// A note of the model made from a new sale (number `venda`) of the client
// with the items given; returns its ID.
inline int NotaDeVenda(db::TIBDatabase& bd, const std::string& modelo, int venda, int cliente,
                       const std::vector<TItemVendaTeste>& itens, int numero, int presenca = 1) {
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS where NUMERO = " + std::to_string(venda)});
    VendaTeste(bd, venda, cliente, itens);
    TDMNotaFiscal dm(nullptr, &bd);
    TDadosAdicionais dados;
    TOpcoesNotaFiscal opcoes;
    const rtl::TDateTime hoje = rtl::Date();
    return dm.GerarNotaFiscal(modelo, "1", 0, 0, "", {std::to_string(venda)}, numero, modelo == "65" ? 0 : 1, 0,
                              presenca, 9, 0, hoje, hoje, dados, opcoes);
}

// The issuing module positioned on a note.
inline void AbrirNota(TDMNotasFiscais& dm, int id) {
    if (!dm.Localizar("ID_NOTAFISCAL", std::to_string(id)))
        throw std::runtime_error("nota " + std::to_string(id) + " não localizada");
}

}  // namespace quarv::teste
