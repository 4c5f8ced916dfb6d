/*
 * Builds a read-only list of agreement partners by joining CONVENIO to the person, address and
 * city tables. The constructor declares the fields from a local table, and GetSQLPrincipal
 * supplies the select whose columns fill them, so the two must agree on names. The Origin given to
 * a field ties it back to the real column.
 */
#include "registers/ConvenioDados.h"

#include "framework/CadastrosBasicos.h"

namespace quarv {

using db::TFieldType;

TDMConvenio::TDMConvenio(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMConvenio");
    db::TIBDataSet& t = TabelaPrincipal;
    struct Campo {
        const char* nome;
        TFieldType tipo;
        int tamanho;
        const char* rotulo;
        const char* origem;
        bool obrigatorio;
    };
    const Campo campos[] = {
        {"CODIGO", TFieldType::ftInteger, 0, "Código", "PE.CODIGO", false},
        {"NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome", "PE.NOME_RAZAOSOCIAL", true},
        {"CPF_CNPJ", TFieldType::ftString, 18, "CPF / CNPJ", "PE.CPF_CNPJ", false},
        {"RG_IE", TFieldType::ftString, 20, "RG / IE", "PE.RG_IE", false},
        {"ENDERECO", TFieldType::ftString, 140, "Endereço", "EN.ENDERECO", false},
        {"BAIRRO", TFieldType::ftString, 60, "Bairro", "EN.BAIRRO", false},
        {"CEP", TFieldType::ftFixedChar, 10, "CEP", "EN.CEP", true},
        {"CIDADE", TFieldType::ftString, 50, "Cidade", "CI.CIDADE", true},
        {"UF", TFieldType::ftFixedChar, 2, "UF", "CI.UF", true},
        {"TIPO_CONVENIO", TFieldType::ftInteger, 0, "Tipo", "CV.TIPO", false},
        {"SITUACAO_PROMOCIONAL", TFieldType::ftInteger, 0, "Situação Promocional", "CV.SITUACAO_PROMOCIONAL", false},
        {"BANDEIRA", TFieldType::ftFixedChar, 2, "Bandeira", "CV.BANDEIRA", false},
        {"OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "PE.OBSERVACOES", false},
    };
    for (const Campo& c : campos) {
        db::TField* f = AdicionarCampo(t, c.nome, c.tipo, c.tamanho, c.rotulo, 0, c.obrigatorio);
        // TIPO_CONVENIO shows why origem is kept apart from nome: the select returns CV.TIPO under
        // that alias, while Origin has to name the real column.
        f->Origin = c.origem;
    }
    t.FieldByName("CODIGO")->Tag = 1;
    t.FieldByName("CODIGO")->DisplayFormat = "00000";
    t.FieldByName("ENDERECO")->ReadOnly = true;
    t.ReadOnly = true;
}

// The inner joins drop a partner that lacks a PESSOAS, ENDERECOS or CIDADES row. A new column
// needs an entry in campos and a place here under the same name.
std::string TDMConvenio::GetSQLPrincipal() {
    return "select PE.CODIGO\n, PE.NOME_RAZAOSOCIAL\n, PE.CPF_CNPJ\n, PE.RG_IE\n, EN.ENDERECO\n, EN.BAIRRO\n"
           ", EN.CEP\n, CI.CIDADE\n, CI.UF\n, CV.TIPO TIPO_CONVENIO\n, CV.SITUACAO_PROMOCIONAL\n, CV.BANDEIRA\n"
           ", PE.OBSERVACOES\nfrom CONVENIO CV\ninner join PESSOAS PE on (PE.CODIGO = CV.CODIGO)\n"
           "inner join ENDERECOS EN on (EN.ID = PE.ENDERECO)\ninner join CIDADES CI on (CI.CODIGO = EN.CIDADE)";
}

}  // namespace quarv
