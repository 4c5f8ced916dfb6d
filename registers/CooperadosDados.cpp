/*
 * Keeps a cooperative member as one PESSOAS row with role rows in COOPERADOS, CLIENTES and
 * FORNECEDORES that share its CODIGO. TabelaPrincipal lists and edits the person, and the role
 * datasets enter editing along with it. Scrolling reopens the member and client rows. The class
 * code and class description of the client fill each other through FDMClasses, with
 * FDescricaoClasse as the shared value that stops them from calling back and forth.
 * DataModuleCreate has to run before those class handlers are used, as it creates FDMClasses.
 */
#include "registers/CooperadosDados.h"

#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/ClassesClienteDados.h"

namespace quarv {

using db::TField;
using db::TFieldType;

TDMCooperados::TDMCooperados(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMPessoas(AOwner, BancoDados, ModoInterno) {
    SetName("DMCooperados");
    AdicionarCamposPessoa(TabelaPrincipal, {"CODIGO", "DATA_CADASTRO", "TIPO_PESSOA"});
    AdicionarCampo(TabelaPrincipal, "MATRICULA", TFieldType::ftString, 15, "Matrícula")->Origin = "CO.MATRICULA";
    AdicionarCamposPessoa(TabelaPrincipal,
                          {"NOME_RAZAOSOCIAL", "APELIDO_FANTASIA", "CPF_CNPJ", "RG_IE", "IM", "SUFRAMA", "ENDERECO",
                           "LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE", "NOME_CIDADE", "UF",
                           "ESTADO_CIVIL", "DATA_NASCIMENTO", "LOCAL_NASCIMENTO", "UF_NASCIMENTO", "FILIACAO"});
    TabelaPrincipal.FieldByName("CPF_CNPJ")->SetDisplayLabel("CPF");
    TabelaPrincipal.FieldByName("RG_IE")->SetDisplayLabel("RG");
    AdicionarCampo(TabelaPrincipal, "DATA_ADMISSAO", TFieldType::ftDate, 0, "Data de admissão")->Origin =
        "CO.DATA_ADMISSAO";
    AdicionarCampo(TabelaPrincipal, "DATA_SAIDA", TFieldType::ftDate, 0, "Data de saída")->Origin = "CO.DATA_SAIDA";
    AdicionarCampo(TabelaPrincipal, "MOTIVO_SAIDA", TFieldType::ftString, 40, "Motivo da saída")->Origin =
        "CO.MOTIVO_SAIDA";
    AdicionarCamposPessoa(TabelaPrincipal, {"TELEFONE", "FAX", "CELULAR", "EMAIL", "CONTATO"});
    AdicionarCampo(TabelaPrincipal, "LIMITE", TFieldType::ftBCD, 4, "Limite")->Origin = "CL.LIMITE";
    AdicionarCamposPessoa(TabelaPrincipal, {"SALDO"});
    TField* cpf = TabelaPrincipal.FieldByName("CPF_CNPJ");
    // The formatted text is what gets stored, so OnValidate and the duplicate search work on the
    // formatted CPF, the form that is also saved.
    cpf->OnSetText = [](TField& f, const std::string& t) { f.SetAsString(FormatarCPFCNPJ(t)); };
    cpf->OnValidate = [this](TField& f) {
        if (f.AsString().empty()) return;
        if (!CPFCNPJValido(f.AsString())) throw rtl::Exception(rtl::Format("CPF '%s' inválido", {f.AsString()}));
        if (CPFJaCadastrado()) throw rtl::Exception("CPF/CNPJ já cadastrado");
    };
    // Just columns of PESSOAS are written from this dataset. MATRICULA, LIMITE and the address
    // parts come from joined tables that have datasets of their own, and SALDO is shown but not
    // written.
    DefinirSQLAtualizacao(TabelaPrincipal, "PESSOAS",
                          {"CODIGO", "APELIDO_FANTASIA", "CELULAR", "CONTATO", "CPF_CNPJ", "DATA_CADASTRO",
                           "DATA_NASCIMENTO", "EMAIL", "ENDERECO", "ESTADO_CIVIL", "FAX", "FILIACAO", "IM",
                           "LOCAL_NASCIMENTO", "NOME_RAZAOSOCIAL", "RG_IE", "SUFRAMA", "TELEFONE", "TIPO_PESSOA",
                           "UF_NASCIMENTO"},
                          {"CODIGO"});

    AdicionarCampo(dstCooperados, "CODIGO", TFieldType::ftInteger, 0, "Cooperado", 1);
    AdicionarCampo(dstCooperados, "MATRICULA", TFieldType::ftString, 15, "Matrícula");
    AdicionarCampo(dstCooperados, "DATA_ADMISSAO", TFieldType::ftDate, 0, "Data de admissão");
    AdicionarCampo(dstCooperados, "DATA_SAIDA", TFieldType::ftDate, 0, "Data de saída");
    AdicionarCampo(dstCooperados, "MOTIVO_SAIDA", TFieldType::ftString, 40, "Motivo da saída");
    DefinirPapel(dstCooperados, "COOPERADOS", {"CODIGO", "MATRICULA", "DATA_ADMISSAO", "DATA_SAIDA", "MOTIVO_SAIDA"});
    // The role row takes the person's key, so TabelaPrincipal must already hold its CODIGO when
    // this row is inserted.
    dstCooperados.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        d.FieldByName("DATA_ADMISSAO")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    };

    AdicionarCampo(dstClientes, "CODIGO", TFieldType::ftInteger, 0, "Cliente", 1);
    AdicionarCampo(dstClientes, "SITUACAO", TFieldType::ftFixedChar, 1, "Situação");
    TField* classe = AdicionarCampo(dstClientes, "CLASSE", TFieldType::ftInteger, 0, "Classe", 0, true);
    classe->DisplayFormat = "00000";
    AdicionarCampo(dstClientes, "NCONTAREC", TFieldType::ftFixedChar, 1, "Não controlar contas a receber", 0, true);
    AdicionarCampo(dstClientes, "LIMITE", TFieldType::ftBCD, 4, "Limite");
    AdicionarCampo(dstClientes, "DESCRICAO_CLASSE", TFieldType::ftString, 40, "Descrição da classe");
    DefinirPapel(dstClientes, "CLIENTES", {"CODIGO", "SITUACAO", "CLASSE", "NCONTAREC", "LIMITE"});
    // Set after DefinirPapel so that this text is the one in force: it adds the class description,
    // which is not a CLIENTES column. The left join keeps a client without a class.
    dstClientes.SelectSQL().SetText(
        "select CL.CODIGO, CL.SITUACAO, CL.CLASSE, CL.NCONTAREC, CL.LIMITE, CC.DESCRICAO DESCRICAO_CLASSE\n"
        "from CLIENTES CL\nleft join CLASSESCLI CC on (CC.CODIGO = CL.CLASSE)\nwhere CL.CODIGO = :CODIGO");
    // CLASSE is required but gets no default, so it has to be chosen; NCONTAREC, also required,
    // starts at N. Clearing FDescricaoClasse drops the description of the client shown before,
    // which the handlers below compare against.
    dstClientes.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        d.FieldByName("NCONTAREC")->SetAsString("N");
        d.FieldByName("SITUACAO")->SetAsString("P");
        d.FieldByName("LIMITE")->SetAsCurrency(rtl::Currency());
        FDescricaoClasse.clear();
    };
    dstClientes.AfterScroll = [this](db::TDataSet& d) {
        FDescricaoClasse = d.IsEmpty() ? std::string() : d.FieldByName("DESCRICAO_CLASSE")->AsString();
    };
    // Class code to description. FDescricaoClasse is set before the field, so the field's own
    // OnChange finds equal texts and returns instead of searching again. A null or unknown code
    // leaves the description as it was.
    classe->OnChange = [this](TField& c) {
        if (c.IsNull() || !FDMClasses->Localizar("CODIGO", c.AsString()) || !ModuloTemRegistro(FDMClasses)) return;
        FDescricaoClasse = FDMClasses->TabelaPrincipal.FieldByName("DESCRICAO")->AsString();
        dstClientes.FieldByName("DESCRICAO_CLASSE")->SetAsString(FDescricaoClasse);
    };
    // Description to class code. A text that finds class 7 sets CLASSE to 7, whose handler then
    // writes the description of that class back; this second change stops at the comparison below.
    // Without a match CLASSE stays as it was.
    dstClientes.FieldByName("DESCRICAO_CLASSE")->OnChange = [this](TField& c) {
        if (c.AsString() == FDescricaoClasse) return;
        if (FDMClasses->Localizar("DESCRICAO", c.AsString(), 2, true) && ModuloTemRegistro(FDMClasses))
            dstClientes.FieldByName("CLASSE")->SetAsInteger(
                FDMClasses->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };

    AdicionarCampo(dstFornecedores, "CODIGO", TFieldType::ftInteger, 0, "Fornecedor", 1);
    DefinirPapel(dstFornecedores, "FORNECEDORES", {"CODIGO"});
    dstFornecedores.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
}

// The where on CO.CODIGO keeps just persons with a COOPERADOS row in spite of the left join.
// CLIENTES stays optional, so a member without that row is still listed, with a null LIMITE.
std::string TDMCooperados::GetSQLPrincipal() {
    return "select PE.CODIGO\n, PE.DATA_CADASTRO\n, PE.TIPO_PESSOA\n, CO.MATRICULA\n, PE.NOME_RAZAOSOCIAL\n"
           ", PE.APELIDO_FANTASIA\n, PE.CPF_CNPJ\n, PE.RG_IE\n, PE.IM\n, PE.SUFRAMA\n, PE.ENDERECO\n, EN.LOGRADOURO\n"
           ", EN.NUMERO\n, EN.COMPLEMENTO\n, EN.BAIRRO\n, EN.CEP\n, EN.CIDADE\n, CI.CIDADE NOME_CIDADE\n, CI.UF\n"
           ", PE.ESTADO_CIVIL\n, PE.DATA_NASCIMENTO\n, PE.LOCAL_NASCIMENTO\n, PE.UF_NASCIMENTO\n, PE.FILIACAO\n"
           ", CO.DATA_ADMISSAO\n, CO.DATA_SAIDA\n, CO.MOTIVO_SAIDA\n, PE.TELEFONE\n, PE.FAX\n, PE.CELULAR\n"
           ", PE.EMAIL\n, PE.CONTATO\n, CL.LIMITE\n, PE.SALDO\nfrom PESSOAS PE\n"
           "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\nleft join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
           "left join COOPERADOS CO on (CO.CODIGO = PE.CODIGO)\nleft join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
           "where CO.CODIGO is not null";
}

void TDMCooperados::DataModuleCreate() {
    TDMPessoas::DataModuleCreate();
    FDMClasses = ui::New<TDMClassesCliente>(this, FBancoDados, true);
}

void TDMCooperados::AoAlterarBancoDados() {
    TDMPessoas::AoAlterarBancoDados();
    // FDMClasses is still null if the database is set before DataModuleCreate has run.
    if (FDMClasses && FDMClasses->FBancoDados != FBancoDados) FDMClasses->SetBancoDados(FBancoDados);
}

// A row comes before those that refer to it: the address before the person, the person before its
// roles, and the link at the end.
void TDMCooperados::GetDataSets(TADataSets& DataSets) {
    // The address link goes with them, so the member's address is found again.
    DataSets = {&dstEnderecos, &TabelaPrincipal, &TabelaDetalhe, &dstCooperados,
                &dstClientes,  &dstFornecedores, &dstPessoaEndereco};
}

void TDMCooperados::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATA_CADASTRO")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    DataSet.FieldByName("ESTADO_CIVIL")->Clear();
    for (db::TIBDataSet* d : {&dstCooperados, &dstClientes, &dstFornecedores}) EditarPapel(*d);
}

void TDMCooperados::TabelaPrincipalAfterEdit(db::TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalAfterEdit(DataSet);
    for (db::TIBDataSet* d : {&dstCooperados, &dstClientes, &dstFornecedores}) EditarPapel(*d);
}

void TDMCooperados::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalAfterScroll(DataSet);
    // While FGravando is set the open role rows are left alone, so a scroll during that time does
    // not replace them.
    if (FGravando) return;
    AbrirPapel(dstCooperados);
    AbrirPapel(dstClientes);
}

// Counts other members with this CPF, leaving out the current CODIGO so that a member does not
// clash with itself. If members 10 and 25 share a CPF, editing 10 counts 25 and returns true. The
// join to COOPERADOS means that a person who is not a member does not count. Outside editing, or
// with a blank CPF, the answer is false without a query.
bool TDMCooperados::CPFJaCadastrado() {
    if (!EmEdicao()) return false;
    const std::string cpf = TabelaPrincipal.FieldByName("CPF_CNPJ")->AsString();
    if (cpf.empty()) return false;
    int n = 0;
    ConsultarLinhas(
        "select COUNT(*) from PESSOAS PE\ninner join COOPERADOS CO on (CO.CODIGO = PE.CODIGO)\n"
        "where PE.CPF_CNPJ = :CPF_CNPJ and PE.CODIGO <> :CODIGO",
        [&](db::TIBSQL& q) {
            q.ParamByName("CPF_CNPJ")->SetAsString(cpf);
            q.ParamByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        },
        [&](db::TIBSQL& q) { n = q.Fields(0)->AsInteger(); }, FBancoDados);
    return n > 0;
}

}  // namespace quarv
