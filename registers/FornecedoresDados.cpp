/*
 * Keeps a supplier as two rows with the same CODIGO: the person in TabelaPrincipal, written to
 * PESSOAS, and the supplier's own columns in dstFornecedores, written to FORNECEDORES. The main
 * query joins both for display, and the new-record, edit and scroll events keep dstFornecedores in
 * step with the current person. The constructor also attaches the checks on the tax numbers, one
 * of which needs the state held in the address rows.
 */
#include "registers/FornecedoresDados.h"

#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TField;
using db::TFieldType;

TDMFornecedores::TDMFornecedores(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMPessoas(AOwner, BancoDados, ModoInterno) {
    SetName("DMFornecedores");
    AdicionarCamposPessoa(TabelaPrincipal,
                          {"CODIGO", "SITUACAO", "DATA_CADASTRO", "TIPO_PESSOA", "APELIDO_FANTASIA",
                           "NOME_RAZAOSOCIAL", "CPF_CNPJ", "RG_IE", "IM", "SUFRAMA", "ENDERECO", "LOGRADOURO", "NUMERO",
                           "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE", "NOME_CIDADE", "UF", "TELEFONE", "FAX", "CELULAR",
                           "EMAIL", "CONTATO", "SALDO"});
    TabelaPrincipal.FieldByName("CODIGO")->SetDisplayLabel("Fornecedor");
    TabelaPrincipal.FieldByName("APELIDO_FANTASIA")->SetDisplayLabel("Nome de Fantasia");
    TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetDisplayLabel("Razão Social");
    TabelaPrincipal.FieldByName("CPF_CNPJ")->SetDisplayLabel("CNPJ");
    TabelaPrincipal.FieldByName("RG_IE")->SetDisplayLabel("Insc. Estadual");
    AdicionarCampo(TabelaPrincipal, "TELEFONE_CONTATO", TFieldType::ftString, 30, "Telefone do contato")->Origin =
        "FO.TELEFONE_CONTATO";
    AdicionarCampo(TabelaPrincipal, "CELULAR_CONTATO", TFieldType::ftString, 15, "Celular do contato")->Origin =
        "FO.CELULAR_CONTATO";
    AdicionarCampo(TabelaPrincipal, "EMAIL_CONTATO", TFieldType::ftString, 60, "E-mail do contato")->Origin =
        "FO.EMAIL_CONTATO";
    AdicionarCampo(TabelaPrincipal, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações")->Origin = "FO.OBSERVACOES";
    AdicionarCampo(TabelaPrincipal, "PRODUTOR_RURAL", TFieldType::ftInteger, 0, "Produtor rural");
    TField* cpf = TabelaPrincipal.FieldByName("CPF_CNPJ");
    // Typed text is formatted before it is stored, so the validation below sees the formatted
    // number.
    cpf->OnSetText = [](TField& f, const std::string& t) { f.SetAsString(FormatarCPFCNPJ(t)); };
    // An empty number passes; any other must satisfy CPFCNPJValido, or the exception stops the
    // assignment.
    cpf->OnValidate = [](TField& f) {
        if (!f.AsString().empty() && !CPFCNPJValido(f.AsString())) throw rtl::Exception("CPF/CNPJ inválido");
    };
    // False means warn only: the address may not be filled in yet, and the user can keep the
    // number and go on.
    TabelaPrincipal.FieldByName("RG_IE")->OnValidate = [this](TField&) { ValidarIE(false); };
    // Only PESSOAS columns are listed. The FO columns shown by the same query are saved through
    // dstFornecedores, so a new supplier column must also be added there and to DefinirPapel.
    DefinirSQLAtualizacao(TabelaPrincipal, "PESSOAS",
                          {"CODIGO", "APELIDO_FANTASIA", "CELULAR", "CONTATO", "CPF_CNPJ", "EMAIL", "ENDERECO", "FAX",
                           "NOME_RAZAOSOCIAL", "RG_IE", "TELEFONE", "TIPO_PESSOA", "SITUACAO"},
                          {"CODIGO"});

    AdicionarCampo(dstFornecedores, "CODIGO", TFieldType::ftInteger, 0, "Fornecedor", 1);
    AdicionarCampo(dstFornecedores, "TELEFONE_CONTATO", TFieldType::ftString, 30, "Telefone do contato");
    AdicionarCampo(dstFornecedores, "CELULAR_CONTATO", TFieldType::ftString, 15, "Celular do contato");
    AdicionarCampo(dstFornecedores, "EMAIL_CONTATO", TFieldType::ftString, 60, "E-mail do contato");
    AdicionarCampo(dstFornecedores, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    DefinirPapel(dstFornecedores, "FORNECEDORES",
                 {"CODIGO", "TELEFONE_CONTATO", "CELULAR_CONTATO", "EMAIL_CONTATO", "OBSERVACOES"});
    // The supplier row takes its key from the person. If TabelaPrincipal has CODIGO 57, the new
    // row starts with 57, which is what the inner join on CODIGO needs to find the pair again.
    dstFornecedores.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
}

// The inner join drops a supplier row without a person, while the left joins keep one without an
// address or city. PRODUTOR_RURAL comes from CLIENTES and is null when the supplier is not also a
// client.
std::string TDMFornecedores::GetSQLPrincipal() {
    std::string sql =
        "select PE.CODIGO\n, PE.SITUACAO\n, PE.DATA_CADASTRO\n, PE.TIPO_PESSOA\n, PE.APELIDO_FANTASIA\n"
        ", PE.NOME_RAZAOSOCIAL\n, PE.CPF_CNPJ\n, PE.RG_IE\n, PE.IM\n, PE.SUFRAMA\n, PE.ENDERECO\n, EN.LOGRADOURO\n"
        ", EN.NUMERO\n, EN.COMPLEMENTO\n, EN.BAIRRO\n, EN.CEP\n, EN.CIDADE\n, CI.CIDADE NOME_CIDADE\n, CI.UF\n"
        ", PE.TELEFONE\n, PE.FAX\n, PE.CELULAR\n, PE.EMAIL\n, PE.CONTATO\n, FO.TELEFONE_CONTATO\n, FO.CELULAR_CONTATO\n"
        ", FO.EMAIL_CONTATO\n, PE.SALDO\n, FO.OBSERVACOES\n"
        ", (select PRODUTOR_RURAL from CLIENTES Where CODIGO = FO.CODIGO) PRODUTOR_RURAL\n"
        "from FORNECEDORES FO\ninner join PESSOAS PE on (PE.CODIGO = FO.CODIGO)\n"
        "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\nleft join CIDADES CI on (CI.CODIGO = EN.CIDADE)";
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "PE.SITUACAO = 0");
    return sql;
}

void TDMFornecedores::GetDataSets(TADataSets& DataSets) {
    // The address link is saved too: without it the supplier's address
    // would be written and never found again.
    DataSets = {&dstEnderecos, &TabelaPrincipal, &TabelaDetalhe, &dstFornecedores, &dstPessoaEndereco};
}

void TDMFornecedores::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalNewRecord(DataSet);
    // Set after the inherited call so that these values win over any it may put there. SITUACAO 0
    // is also what the filter in GetSQLPrincipal asks for, so a new supplier stays in the list
    // when inactive ones are hidden.
    DataSet.FieldByName("TIPO_PESSOA")->SetAsString("J");
    DataSet.FieldByName("SITUACAO")->SetAsInteger(0);
    EditarPapel(dstFornecedores);
}

void TDMFornecedores::TabelaPrincipalAfterEdit(db::TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalAfterEdit(DataSet);
    // Editing the person puts the supplier row into editing too, so that both can be changed and
    // saved together.
    EditarPapel(dstFornecedores);
}

void TDMFornecedores::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalAfterScroll(DataSet);
    // While FGravando is set, a scroll must not reopen the supplier row that is part of the save.
    if (!FGravando) AbrirPapel(dstFornecedores);
}

// Finds the state from the address of TIPO 0, then checks the number by that state's rule. A null
// number or a closed address table ends the check at once.
void TDMFornecedores::ValidarIE(bool Levantar) {
    const TField* ie = TabelaPrincipal.FieldByName("RG_IE");
    if (ie->IsNull() || !dstPessoaEndereco.Active()) return;
    std::string uf;
    if (!dstPessoaEndereco.IsEmpty() && dstPessoaEndereco.FieldByName("TIPO")->AsInteger() == 0)
        uf = dstPessoaEndereco.FieldByName("UF")->AsString();
    else if (!editando(dstPessoaEndereco) && dstPessoaEndereco.Locate("TIPO", rtl::Variant(0)))
        uf = dstPessoaEndereco.FieldByName("UF")->AsString();
    // Without a state there is no rule to check against, so the number is accepted.
    if (uf.empty() || rtl::ValidarIE(rtl::Trim(ie->AsString()), uf)) return;
    const std::string msg = rtl::Format("Inscrição Estadual inválida para o estado %s", {uf});
    // The exception lets a caller stop what it is doing; the message box below returns normally
    // and leaves the value in the field.
    if (Levantar) throw rtl::Exception(msg);
    ui::MessageDlg(msg, ui::mtWarning, ui::mbOK);
}

}  // namespace quarv
