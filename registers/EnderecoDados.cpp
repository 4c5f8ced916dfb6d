/*
 * Keeps the addresses register and fills an address from a postal code. The city is stored as a
 * code, while its name and UF come from a join and are shown as fields of their own. Whichever of
 * the three is edited, the handlers look the city up in the FCidades module and bring the others
 * into line. CIDADE is the hub: setting it runs CIDADEValidate, which remembers name and UF in
 * FNomeCidade and FUF and writes both fields. FEscrevendo mutes the handlers of those two fields
 * during that write.
 */
#include "registers/EnderecoDados.h"

#include "common/ConsultaEmpresa.h"
#include "common/ContasIntegracao.h"
#include "common/FuncoesSQL.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastroQUARV.h"
#include "platform/net/Cep.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/CidadesDados.h"

namespace quarv {

using db::TField;
using db::TFieldType;

TEnderecoCEP BuscarEnderecoCEP(const std::string& CEP, bool CaixaAlta, db::TIBDatabase* BancoDados) {
    const int servico = LerConfiguracaoInt("parametros.cep.webservice", 10, true, BancoDados);
    std::string chave, url;
    LerConfiguracao("parametros.cep.chave_acesso", "", false, chave, BancoDados);
    LerConfiguracao("parametros.cep.url", net::TCEPCliente::UrlPadraoViaCep, false, url, BancoDados);
    net::TCEPCliente cliente(servico, DecodificarSegredo(chave));
    cliente.SetUrlBase(url);
    const std::vector<net::TEnderecoCEP> achados = cliente.BuscarPorCEP(CEP);
    if (achados.empty()) throw rtl::Exception(rtl::Format("CEP '%s' não encontrado", {CEP}));
    const net::TEnderecoCEP& a = achados.front();
    TEnderecoCEP r;
    // Type "Rua" and name "das Flores" give "Rua das Flores". With no type the name stands alone,
    // with no name the type does, and with neither the street is empty.
    std::string rua = rtl::Trim(a.TipoLogradouro);
    const std::string nome = rtl::Trim(a.Logradouro);
    if (!nome.empty()) rua = rua.empty() ? nome : rua + " " + nome;
    r.Logradouro = CaixaAlta ? rtl::AnsiUpperCase(rua) : rua;
    r.Bairro = CaixaAlta ? rtl::AnsiUpperCase(a.Bairro) : a.Bairro;
    // City and UF keep the service's own spelling even when CaixaAlta is set. BuscarCEP uses them
    // to find the city code.
    r.Cidade = a.Municipio;
    r.UF = a.UF;
    return r;
}

TDMEndereco::TDMEndereco(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMEndereco");
    TField* f = AdicionarCampo(TabelaPrincipal, "ID", TFieldType::ftInteger, 0, "ID", 1, true);
    f->Origin = "e.ID";
    AdicionarCampo(TabelaPrincipal, "LOGRADOURO", TFieldType::ftString, 60, "Logradouro", 0, true)->Origin =
        "e.LOGRADOURO";
    AdicionarCampo(TabelaPrincipal, "NUMERO", TFieldType::ftString, 60, "Número")->Origin = "e.NUMERO";
    AdicionarCampo(TabelaPrincipal, "COMPLEMENTO", TFieldType::ftString, 60, "Complemento")->Origin = "e.COMPLEMENTO";
    AdicionarCampo(TabelaPrincipal, "BAIRRO", TFieldType::ftString, 60, "Bairro")->Origin = "e.BAIRRO";
    f = AdicionarCampo(TabelaPrincipal, "CEP", TFieldType::ftFixedChar, 10, "CEP", 0, true);
    f->Origin = "e.CEP";
    f->EditMask = "00.000-000;1;_";
    f = AdicionarCampo(TabelaPrincipal, "CIDADE", TFieldType::ftInteger, 0, "Código da cidade", 0, true);
    f->Origin = "e.CIDADE";
    f->DisplayFormat = "00000";
    f->OnValidate = [this](TField& c) { CIDADEValidate(c); };
    f = AdicionarCampo(TabelaPrincipal, "NOME_CIDADE", TFieldType::ftString, 50, "Cidade", 0, true);
    // The name comes from the joined CIDADES table, not from ENDERECOS, which is why it is also
    // absent from the columns written back.
    f->Origin = "ci.CIDADE";
    f->OnValidate = [this](TField& c) { NOME_CIDADEValidate(c); };
    f->OnChange = [this](TField& c) { NOME_CIDADEChange(c); };
    f = AdicionarCampo(TabelaPrincipal, "UF", TFieldType::ftFixedChar, 2, "UF", 0, true);
    f->Origin = "ci.UF";
    f->OnValidate = [this](TField& c) { UFValidate(c); };
    // Shared with NOME_CIDADE. The handler tells the two fields apart by name.
    f->OnChange = [this](TField& c) { NOME_CIDADEChange(c); };
    AdicionarCampo(TabelaPrincipal, "TIPO", TFieldType::ftInteger, 0, "Tipo")->Origin = "e.TIPO";
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 40, "Descrição")->Origin = "e.DESCRICAO";
    AdicionarCampo(TabelaPrincipal, "CPF_CNPJ", TFieldType::ftString, 18, "CPF/CNPJ")->Origin = "e.CPF_CNPJ";
    AdicionarCampo(TabelaPrincipal, "NOME", TFieldType::ftString, 120, "Nome")->Origin = "e.NOME";
    // In a constructor the call to GetSQLPrincipal resolves to this class, and FPessoa is still 0.
    // The statement thus has no condition yet, and a plain "where" can be appended to it.
    DefinirSQLAtualizacao(TabelaPrincipal, "ENDERECOS",
                          {"ID", "LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE", "TIPO", "DESCRICAO",
                           "CPF_CNPJ", "NOME"},
                          {"ID"}, GetSQLPrincipal() + "\nwhere e.ID = :ID");
    TabelaPrincipal.GeneratorField.Generator = "GEN_ENDERECOS_ID";
    TabelaPrincipal.GeneratorField.Field = "ID";
    // The ID is drawn when the record is created, not when it is posted, so it is known before the
    // save.
    TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
}

std::string TDMEndereco::GetSQLPrincipal() {
    std::string sql =
        "select e.ID\n, e.LOGRADOURO\n, e.NUMERO\n, e.COMPLEMENTO\n, e.BAIRRO\n, e.CEP\n, e.CIDADE\n"
        ", ci.CIDADE NOME_CIDADE\n, ci.UF\n, e.TIPO\n, e.DESCRICAO\n, e.CPF_CNPJ\n, e.NOME\nfrom ENDERECOS e\n"
        "inner join CIDADES ci on (ci.CODIGO = e.CIDADE)";
    // With FPessoa 12 the list is joined to that person's addresses and filtered by "p.CODIGO =
    // 12". With 0 both joins are left out.
    if (FPessoa > 0) {
        sql += "\ninner join PESSOA_ENDERECO pe on (pe.ENDERECO_ID = e.ID)\n"
               "inner join PESSOAS p on (p.CODIGO = pe.PESSOA_CODIGO)";
        AdicionarCondicao(sql, ccAnd, "p.CODIGO = " + std::to_string(FPessoa));
    }
    return sql;
}

void TDMEndereco::DataModuleCreate() {
    TDMCadastro::DataModuleCreate();
    FCidades = ui::New<TDMCidades>(this, FBancoDados, true);
}

void TDMEndereco::AoAlterarBancoDados() {
    TDMCadastro::AoAlterarBancoDados();
    // FCidades is still null until DataModuleCreate has run. Afterwards it must follow this
    // module's database, or cities would be looked up in another one.
    if (FCidades && FCidades->FBancoDados != FBancoDados) FCidades->SetBancoDados(FBancoDados);
    if (FBancoDados && FBancoDados->Connected())
        FConverterCaixaAlta = LerConfiguracaoBool("enderecos.converter_caixa_alta", true, true, FBancoDados);
}

void TDMEndereco::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalNewRecord(DataSet);
    // Forget the city of the previous record, so that nothing of it remains when no default city
    // is found.
    FNomeCidade.clear();
    FUF.clear();
    std::unique_ptr<TParametros> temporario;
    int cidade = 0;
    if (TParametros* p = ParametrosDoModulo(*this, temporario))
        cidade = CodigoCidade(p->GetCidade(), p->GetUF(), FBancoDados);
    // The company's city, or 0 when it is not registered (refused when saved).
    TField* f = DataSet.FieldByName("CIDADE");
    // The validator is taken off for this one write. CIDADEValidate raises for a code that is not
    // registered, so a 0 would break the creation of the record. It also fills name and UF, which
    // is why that is done by hand below.
    auto validar = std::move(f->OnValidate);
    f->SetAsInteger(cidade);
    f->OnValidate = std::move(validar);
    if (cidade > 0 && FCidades->Localizar("CODIGO", std::to_string(cidade)) && ModuloTemRegistro(FCidades)) {
        FNomeCidade = FCidades->TabelaPrincipal.FieldByName("CIDADE")->AsString();
        FUF = FCidades->TabelaPrincipal.FieldByName("UF")->AsString();
        escreverCidade();
    }
}

void TDMEndereco::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalAfterScroll(DataSet);
    // The name and UF handlers compare what is typed with these two values, so they must match the
    // record the cursor is on. An empty set clears them.
    FNomeCidade = DataSet.IsEmpty() ? std::string() : DataSet.FieldByName("NOME_CIDADE")->AsString();
    FUF = DataSet.IsEmpty() ? std::string() : DataSet.FieldByName("UF")->AsString();
}

void TDMEndereco::escreverCidade() {
    // Writing the two fields fires their own handlers. Without the flag these would search for the
    // city and set CIDADE again from inside its own validation.
    FEscrevendo = true;
    try {
        TabelaPrincipal.FieldByName("NOME_CIDADE")->SetAsString(FNomeCidade);
        TabelaPrincipal.FieldByName("UF")->SetAsString(FUF);
    } catch (...) {
        // Cleared on failure too, otherwise later edits of name and UF would be ignored.
        FEscrevendo = false;
        throw;
    }
    FEscrevendo = false;
}

void TDMEndereco::CIDADEValidate(TField& Campo) {
    const std::string valor = Campo.IsNull() ? std::string() : Campo.AsString();
    // A null code is looked up as 0, while the message shows it as an empty text. Raising here
    // refuses the value before it reaches the field.
    if (!FCidades->Localizar("CODIGO", valor.empty() ? std::string("0") : valor) || !ModuloTemRegistro(FCidades))
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {std::string("Código da cidade"), valor}));
    FNomeCidade = FCidades->TabelaPrincipal.FieldByName("CIDADE")->AsString();
    FUF = FCidades->TabelaPrincipal.FieldByName("UF")->AsString();
    escreverCidade();
}

void TDMEndereco::NOME_CIDADEChange(TField& Campo) {
    if (FEscrevendo) return;
    // A reference, so the assignment below updates the member itself. A change of case alone,
    // "campinas" over "Campinas", leaves the remembered text as it was.
    std::string& lembrado = rtl::SameText(Campo.FieldName(), "UF") ? FUF : FNomeCidade;
    if (!rtl::SameText(Campo.AsString(), lembrado)) lembrado = Campo.AsString();
}

void TDMEndereco::NOME_CIDADEValidate(TField& Campo) {
    // A name equal to the remembered one needs no search. Otherwise the city found sets CIDADE,
    // whose validation writes the name and UF as registered. When nothing is found, CIDADE is not
    // touched.
    if (FEscrevendo || Campo.AsString() == FNomeCidade) return;
    if (FCidades->Localizar("CIDADE", Campo.AsString(), 2, true) && ModuloTemRegistro(FCidades))
        TabelaPrincipal.FieldByName("CIDADE")->SetAsInteger(FCidades->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMEndereco::UFValidate(TField& Campo) {
    // Entering the same UF again must not search, since the search could land on another city of
    // that state. A different UF takes the same path as the name, through CIDADE.
    if (FEscrevendo || Campo.AsString() == FUF) return;
    if (FCidades->Localizar("UF", Campo.AsString(), 0, true) && ModuloTemRegistro(FCidades))
        TabelaPrincipal.FieldByName("CIDADE")->SetAsInteger(FCidades->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMEndereco::PesquisarCidade() {
    if (FCidades->Pesquisar(false) && ModuloTemRegistro(FCidades)) {
        // Edit is opened only after a city was picked, so a search given up leaves the record in
        // browse.
        if (!EmEdicao()) TabelaPrincipal.Edit();
        TabelaPrincipal.FieldByName("CIDADE")->SetAsInteger(FCidades->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    }
}

void TDMEndereco::BuscarCEP(const std::string& CEP) {
    if (!TabelaPrincipal.Active() || !EmEdicao()) return;
    // Raises when the CEP is not found, before any field has been changed.
    const TEnderecoCEP e = BuscarEnderecoCEP(CEP, FConverterCaixaAlta, FBancoDados);
    // A CEP of a whole town has no street nor district: what was typed stays.
    AtribuirSeInformado(*TabelaPrincipal.FieldByName("LOGRADOURO"), e.Logradouro);
    AtribuirSeInformado(*TabelaPrincipal.FieldByName("BAIRRO"), e.Bairro);
    // Goes through CIDADEValidate, which fills name and UF. A city that is not registered is
    // refused there with its message.
    TabelaPrincipal.FieldByName("CIDADE")->SetAsInteger(CodigoCidade(e.Cidade, e.UF, FBancoDados));
    // With the street known, the number is the next thing to type.
    if (!rtl::Trim(e.Logradouro).empty()) FocarCampo(*this, *TabelaPrincipal.FieldByName("NUMERO"));
}

}  // namespace quarv
