/*
 * Carries the common work of the registers of people: the person row, its addresses, its photo and
 * the role tables that derived modules plug in. Addresses and photos each use two cached sets, one
 * joined for the screens and one for the plain ENDERECOS or IMAGEM rows, and events of the first
 * copy posts and deletes into the second. Detail sets are opened by person code and kept while
 * that code stays the same. The city's code leads and its name and UF follow, with remembered
 * texts and a flag that keep the events from chasing each other.
 */
#include "registers/PessoasDados.h"

#include <cmath>
#include <map>

#include "common/ConsultaEmpresa.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastroQUARV.h"
#include "framework/InterfacesPessoas.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/os/Process.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Jpeg.h"
#include "registers/CidadesDados.h"
#include "registers/EnderecoDados.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;

namespace {

// How one person column becomes a field. Origem carries the table alias, so a select built from it
// must call PESSOAS, ENDERECOS and CIDADES by the aliases PE, EN and CI.
struct TColunaPessoa {
    TFieldType Tipo;
    int Tamanho;
    const char* Rotulo;
    const char* Origem;
};

// The person columns as the registers read them (sizes of their fields).
const std::map<std::string, TColunaPessoa>& colunasPessoa() {
    // Built on the first call and shared afterwards. For the ftBCD column the size is the number
    // of decimals, not a length.
    static const std::map<std::string, TColunaPessoa> m = {
        {"CODIGO", {TFieldType::ftInteger, 0, "Código", "PE.CODIGO"}},
        {"TIPO_PESSOA", {TFieldType::ftFixedChar, 1, "Tipo de pessoa", "PE.TIPO_PESSOA"}},
        {"NOME_RAZAOSOCIAL", {TFieldType::ftString, 120, "Nome / Razão Social", "PE.NOME_RAZAOSOCIAL"}},
        {"APELIDO_FANTASIA", {TFieldType::ftString, 60, "Apelido / Nome Fantasia", "PE.APELIDO_FANTASIA"}},
        {"CPF_CNPJ", {TFieldType::ftString, 18, "CPF / CNPJ", "PE.CPF_CNPJ"}},
        {"RG_IE", {TFieldType::ftString, 20, "RG / IE", "PE.RG_IE"}},
        {"DOC_ESTRANGEIRO", {TFieldType::ftString, 20, "Documento estrangeiro", "PE.DOC_ESTRANGEIRO"}},
        {"IM", {TFieldType::ftString, 14, "Inscrição Municipal", "PE.IM"}},
        {"SUFRAMA", {TFieldType::ftString, 9, "SUFRAMA", "PE.SUFRAMA"}},
        {"ENDERECO", {TFieldType::ftInteger, 0, "Endereço", "PE.ENDERECO"}},
        {"TELEFONE", {TFieldType::ftString, 30, "Telefone", "PE.TELEFONE"}},
        {"FAX", {TFieldType::ftString, 20, "Fax", "PE.FAX"}},
        {"CELULAR", {TFieldType::ftString, 15, "Celular", "PE.CELULAR"}},
        {"EMAIL", {TFieldType::ftString, 60, "E-mail", "PE.EMAIL"}},
        {"URL", {TFieldType::ftString, 120, "Site", "PE.URL"}},
        {"CONTATO", {TFieldType::ftString, 30, "Contato", "PE.CONTATO"}},
        {"SALDO", {TFieldType::ftBCD, 2, "Saldo", "PE.SALDO"}},
        {"IE_PRODUTOR", {TFieldType::ftString, 20, "IE de produtor rural", "PE.IE_PRODUTOR"}},
        {"SITUACAO", {TFieldType::ftInteger, 0, "Situação", "PE.SITUACAO"}},
        {"DATA_CADASTRO", {TFieldType::ftDate, 0, "Data de cadastro", "PE.DATA_CADASTRO"}},
        {"OBSERVACOES", {TFieldType::ftMemo, 0, "Observações", "PE.OBSERVACOES"}},
        {"ESTADO_CIVIL", {TFieldType::ftFixedChar, 1, "Estado civil", "PE.ESTADO_CIVIL"}},
        {"DATA_NASCIMENTO", {TFieldType::ftDate, 0, "Data de nascimento", "PE.DATA_NASCIMENTO"}},
        {"LOCAL_NASCIMENTO", {TFieldType::ftString, 50, "Local de nascimento", "PE.LOCAL_NASCIMENTO"}},
        {"UF_NASCIMENTO", {TFieldType::ftFixedChar, 2, "UF de nascimento", "PE.UF_NASCIMENTO"}},
        {"FILIACAO", {TFieldType::ftString, 80, "Filiação", "PE.FILIACAO"}},
        {"PAIS_NASCIMENTO", {TFieldType::ftInteger, 0, "País de nascimento", "PE.PAIS_NASCIMENTO"}},
        {"LOGRADOURO", {TFieldType::ftString, 60, "Logradouro", "EN.LOGRADOURO"}},
        {"NUMERO", {TFieldType::ftString, 11, "Número", "EN.NUMERO"}},
        {"COMPLEMENTO", {TFieldType::ftString, 60, "Complemento", "EN.COMPLEMENTO"}},
        {"BAIRRO", {TFieldType::ftString, 60, "Bairro", "EN.BAIRRO"}},
        {"CEP", {TFieldType::ftFixedChar, 10, "CEP", "EN.CEP"}},
        {"CIDADE", {TFieldType::ftInteger, 0, "Código da cidade", "EN.CIDADE"}},
        {"NOME_CIDADE", {TFieldType::ftString, 50, "Cidade", "CI.CIDADE"}},
        {"UF", {TFieldType::ftFixedChar, 2, "UF", "CI.UF"}},
    };
    return m;
}

// The address columns of the screens' address set, all from ENDERECOS but
// the link's own and the city's.
void camposEndereco(db::TDataSet& d, bool comVinculo) {
    // The link form is keyed by person, address and order, the plain one by ID. The columns
    // between the two conditions have the same names in both forms, which lets the post event copy
    // them by name.
    if (comVinculo) {
        AdicionarCampo(d, "PESSOA_CODIGO", TFieldType::ftInteger, 0, "Pessoa", 1);
        AdicionarCampo(d, "ENDERECO_ID", TFieldType::ftInteger, 0, "Endereço", 1);
        AdicionarCampo(d, "ORDEM", TFieldType::ftInteger, 0, "Ordem", 1);
    } else {
        AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "ID", 1);
    }
    AdicionarCampo(d, "TIPO", TFieldType::ftInteger, 0, "Tipo");
    AdicionarCampo(d, "LOGRADOURO", TFieldType::ftString, 60, "Logradouro", 0, true);
    AdicionarCampo(d, "NUMERO", TFieldType::ftString, 60, "Número");
    AdicionarCampo(d, "COMPLEMENTO", TFieldType::ftString, 60, "Complemento");
    AdicionarCampo(d, "BAIRRO", TFieldType::ftString, 60, "Bairro");
    TField* cep = AdicionarCampo(d, "CEP", TFieldType::ftFixedChar, 10, "CEP", 0, true);
    // The 1 in the mask keeps the punctuation in the stored value, so a code fills ten characters,
    // as in 12.345-678, and the field is sized for that.
    cep->EditMask = "00.000-000;1;_";
    TField* cidade = AdicionarCampo(d, "CIDADE", TFieldType::ftInteger, 0, "Código da cidade", 0, true);
    cidade->DisplayFormat = "00000";
    AdicionarCampo(d, "DESCRICAO", TFieldType::ftString, 40, "Descrição");
    if (comVinculo) {
        AdicionarCampo(d, "NOME_CIDADE", TFieldType::ftString, 50, "Cidade");
        AdicionarCampo(d, "UF", TFieldType::ftFixedChar, 2, "UF");
    }
}

// The columns copied from the screens' set to the ENDERECOS row; the id is handled apart. A new
// address column must be added here as well as to the fields and SQL, or it would be shown but not
// saved.
constexpr const char* kColunasEndereco[] = {"TIPO", "LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO",
                                            "CEP", "CIDADE", "DESCRICAO"};

}  // namespace

// An empty result means no restriction, so callers must test for it before adding it to a query.
// Otherwise the text needs CLIENTES left joined as CL: a null CL.CODIGO marks a person who is not
// a client, and such people stay visible.
std::string CondicaoClientesVisiveis() {
    if (Usuario.Master || Usuario.ConsultarOutrosClientes) return {};
    return rtl::Format("(CL.CODIGO is null or CL.PADFUNCIONARIO = %d)", {Usuario.Codigo});
}

void AdicionarCamposPessoa(db::TDataSet& DataSet, const std::vector<std::string>& Campos) {
    for (const std::string& nome : Campos) {
        auto it = colunasPessoa().find(nome);
        // A name missing from the table is a programming mistake and stops the module at once; the
        // fields of the names before it have already been added.
        if (it == colunasPessoa().end()) throw rtl::Exception("Coluna de pessoa desconhecida: " + nome);
        const TColunaPessoa& c = it->second;
        TField* f = AdicionarCampo(DataSet, nome, c.Tipo, c.Tamanho, c.Rotulo, nome == "CODIGO" ? 1 : 0);
        f->Origin = c.Origem;
        if (nome == "CODIGO" || nome == "CIDADE") f->DisplayFormat = "00000";
        if (nome == "CEP") f->EditMask = "00.000-000;1;_";
    }
}

// ---- Module ---------------------------------------------------------------------

TDMPessoas::TDMPessoas(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    // The detail sets share one local transaction and cache their updates, so a Post on them stays
    // in memory until the updates are applied.
    for (db::TIBDataSet* d : {&dstEnderecos, &TabelaDetalhe, &dstImagem, &dstPessoaImagem, &dstPessoaEndereco}) {
        d->SetTransaction(&TRLocal);
        d->SetCachedUpdates(true);
    }
    dstEnderecos.Name = "dstEnderecos";
    TabelaDetalhe.Name = "TabelaDetalhe";
    dstImagem.Name = "dstImagem";
    dstPessoaImagem.Name = "dstPessoaImagem";
    dstPessoaEndereco.Name = "dstPessoaEndereco";
    definirHistorico();
    TabelaPrincipal.AfterEdit = [this](TDataSet& d) { TabelaPrincipalAfterEdit(d); };
    // Moving to another person drops the detail rows, but not during a save, when the main table
    // may scroll while details are still in use.
    TabelaPrincipal.BeforeScroll = [this](TDataSet&) {
        if (!FGravando) TabelaDetalhe.Close();
    };
    TabelaPrincipal.BeforeClose = [this](TDataSet&) { TabelaDetalhe.Close(); };
    TabelaPrincipal.GeneratorField.Generator = "GEN_PESSOAS_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
    // The code is drawn when the record is created and not when it is posted, because the address,
    // photo and role rows need it while the person is still being typed.
    TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
    // A new person's principal address: its id drawn with the person's code.
    TabelaPrincipal.GeneratorField.DrawnWith = {"GEN_ENDERECOS_ID"};

    // The person's ENDERECOS rows, kept in step with the screens' set.
    camposEndereco(dstEnderecos, false);
    dstEnderecos.SelectSQL().SetText(
        "select EN.ID, EN.TIPO, EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, EN.CEP, EN.CIDADE, EN.DESCRICAO\n"
        "from ENDERECOS EN\ninner join PESSOA_ENDERECO PEN on (PEN.ENDERECO_ID = EN.ID)\n"
        "where PEN.PESSOA_CODIGO = :CODIGO");
    DefinirSQLAtualizacao(dstEnderecos, "ENDERECOS",
                          {"ID", "TIPO", "LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE", "DESCRICAO"},
                          {"ID"});

    camposEndereco(dstPessoaEndereco, true);
    // The order by matters: AbrirEnderecos takes the ORDEM of the last row as the highest. CIDADES
    // is left joined so that an address without a known city is still listed.
    dstPessoaEndereco.SelectSQL().SetText(
        "select PEN.PESSOA_CODIGO, PEN.ENDERECO_ID, PEN.ORDEM, EN.TIPO, EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO,\n"
        "  EN.BAIRRO, EN.CEP, EN.CIDADE, EN.DESCRICAO, CI.CIDADE NOME_CIDADE, CI.UF\n"
        "from PESSOA_ENDERECO PEN\ninner join ENDERECOS EN on (EN.ID = PEN.ENDERECO_ID)\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\nwhere PEN.PESSOA_CODIGO = :CODIGO\norder by PEN.ORDEM");
    // These statements write the link row alone. The street, city and other address data reach the
    // database through dstEnderecos.
    dstPessoaEndereco.InsertSQL().SetText(
        "insert into PESSOA_ENDERECO (PESSOA_CODIGO, ENDERECO_ID, ORDEM) values (:PESSOA_CODIGO, :ENDERECO_ID, :ORDEM)");
    // The OLD_ parameters carry the values as they were read, so the row is still found when one
    // of its key columns has been changed.
    dstPessoaEndereco.ModifySQL().SetText(
        "update PESSOA_ENDERECO set PESSOA_CODIGO = :PESSOA_CODIGO, ENDERECO_ID = :ENDERECO_ID, ORDEM = :ORDEM\n"
        "where PESSOA_CODIGO = :OLD_PESSOA_CODIGO and ENDERECO_ID = :OLD_ENDERECO_ID and ORDEM = :OLD_ORDEM");
    dstPessoaEndereco.DeleteSQL().SetText(
        "delete from PESSOA_ENDERECO\n"
        "where PESSOA_CODIGO = :OLD_PESSOA_CODIGO and ENDERECO_ID = :OLD_ENDERECO_ID and ORDEM = :OLD_ORDEM");
    dstPessoaEndereco.OnNewRecord = [this](TDataSet& d) { dstPessoaEnderecoNewRecord(d); };
    dstPessoaEndereco.BeforePost = [this](TDataSet& d) { dstPessoaEnderecoBeforePost(d); };
    dstPessoaEndereco.AfterPost = [this](TDataSet& d) { dstPessoaEnderecoAfterPost(d); };
    dstPessoaEndereco.BeforeDelete = [this](TDataSet& d) { dstPessoaEnderecoBeforeDelete(d); };
    dstPessoaEndereco.AfterDelete = [this](TDataSet& d) { dstPessoaEnderecoAfterDelete(d); };
    // A new city code fills in name and UF. A typed name or UF goes the other way: validation
    // looks for a city and sets the code, then the change event puts back the remembered text if
    // the typed one led nowhere.
    dstPessoaEndereco.FieldByName("CIDADE")->OnChange = [this](TField& f) { CIDADEChange(f); };
    dstPessoaEndereco.FieldByName("NOME_CIDADE")->OnValidate = [this](TField& f) { NOME_CIDADEValidate(f); };
    dstPessoaEndereco.FieldByName("NOME_CIDADE")->OnChange = [this](TField& f) { NOME_CIDADEChange(f); };
    dstPessoaEndereco.FieldByName("UF")->OnValidate = [this](TField& f) { UFValidate(f); };
    dstPessoaEndereco.FieldByName("UF")->OnChange = [this](TField& f) { NOME_CIDADEChange(f); };

    // Pictures: the link row (the screens') and the IMAGEM row behind it.
    DefinirImagens(dstImagem, "select IMAGEM_ID from PESSOAS_FOTOS where CODIGO = :CODIGO");
    AdicionarCampo(dstPessoaImagem, "CODIGO", TFieldType::ftInteger, 0, "Pessoa", 1);
    AdicionarCampo(dstPessoaImagem, "IMAGEM_ID", TFieldType::ftInteger, 0, "Imagem", 1);
    AdicionarCampo(dstPessoaImagem, "IMAGEM_TIPO", TFieldType::ftInteger, 0, "Tipo");
    AdicionarCampo(dstPessoaImagem, "IMAGEM", TFieldType::ftBlob, 0, "Foto");
    dstPessoaImagem.SelectSQL().SetText(
        "select PF.CODIGO, PF.IMAGEM_ID, PF.IMAGEM_TIPO, IM.IMAGEM\nfrom PESSOAS_FOTOS PF\n"
        "inner join IMAGEM IM on (IM.ID = PF.IMAGEM_ID)\nwhere PF.CODIGO = :CODIGO");
    dstPessoaImagem.InsertSQL().SetText(
        "insert into PESSOAS_FOTOS (CODIGO, IMAGEM_ID, IMAGEM_TIPO) values (:CODIGO, :IMAGEM_ID, :IMAGEM_TIPO)");
    // Only the type can change here; a new picture changes the IMAGEM row behind the link, not the
    // link's ids.
    dstPessoaImagem.ModifySQL().SetText(
        "update PESSOAS_FOTOS set IMAGEM_TIPO = :IMAGEM_TIPO where CODIGO = :OLD_CODIGO and IMAGEM_ID = :OLD_IMAGEM_ID");
    dstPessoaImagem.DeleteSQL().SetText(
        "delete from PESSOAS_FOTOS where CODIGO = :OLD_CODIGO and IMAGEM_ID = :OLD_IMAGEM_ID");
    dstPessoaImagem.OnNewRecord = [this](TDataSet& d) { dstPessoaImagemNewRecord(d); };
    dstPessoaImagem.BeforePost = [this](TDataSet& d) { dstPessoaImagemBeforePost(d); };
    dstPessoaImagem.BeforeDelete = [this](TDataSet& d) { dstPessoaImagemBeforeDelete(d); };
}

TDMPessoas::~TDMPessoas() {
    for (db::TIBDataSet* d : FPapeis) d->Close();
    for (db::TIBDataSet* d : {&dstPessoaEndereco, &dstPessoaImagem, &dstImagem, &TabelaDetalhe, &dstEnderecos})
        d->Close();
}

void TDMPessoas::DataModuleCreate() {
    TDMCadastro::DataModuleCreate();
    // A city module in internal mode, used to search for cities typed or picked in an address. It
    // works on the same database as this module.
    FDMCidades = ui::New<TDMCidades>(this, FBancoDados, true);
    FPapeisPadrao = ppCliente;
    // Every register of people that lists the balance masks it alike.
    AplicarDireitoSaldo();
}

void TDMPessoas::DataModuleDestroy() {
    TDMCadastro::DataModuleDestroy();
    if (FDMCidades) {
        ui::Free(FDMCidades);
        // The pointer is cleared because AoAlterarBancoDados tests it before passing on a new
        // database.
        FDMCidades = nullptr;
    }
}

// Each set is closed before it changes database and is then tied to TRLocal again. Nothing is
// reopened here: the Abrir methods open the sets again when they are next called.
void TDMPessoas::AoAlterarBancoDados() {
    TDMCadastro::AoAlterarBancoDados();
    for (db::TIBDataSet* d : {&dstEnderecos, &TabelaDetalhe, &dstImagem, &dstPessoaImagem, &dstPessoaEndereco}) {
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
    for (db::TIBDataSet* d : FPapeis) {
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
    // The comparison avoids resetting a city module that already uses this database.
    if (FDMCidades && FDMCidades->FBancoDados != FBancoDados) FDMCidades->SetBancoDados(FBancoDados);
    if (FBancoDados && FBancoDados->Connected())
        FConverterCaixaAlta = LerConfiguracaoBool("enderecos.converter_caixa_alta", true, false, FBancoDados);
}

// Prepares a table that shares the person's code as its key. For a table T with columns CODIGO and
// X the select becomes "select CODIGO, X from T where CODIGO = :CODIGO" and the set is named dstT.
// The module keeps the address of the set, not a copy, so the caller must keep the set alive while
// the module uses it.
void TDMPessoas::DefinirPapel(db::TIBDataSet& DataSet, const std::string& Tabela, const std::vector<std::string>& Colunas,
                              const std::vector<std::string>& Chaves) {
    DataSet.Name = "dst" + Tabela;
    DataSet.SetTransaction(&TRLocal);
    DataSet.SetCachedUpdates(true);
    std::string sql = "select ";
    for (size_t i = 0; i < Colunas.size(); ++i) sql += (i ? ", " : "") + Colunas[i];
    DataSet.SelectSQL().SetText(sql + " from " + Tabela + " where CODIGO = :CODIGO");
    DefinirSQLAtualizacao(DataSet, Tabela, Colunas, Chaves);
    FPapeis.push_back(&DataSet);
}

void TDMPessoas::AbrirPapel(db::TIBDataSet& DataSet) {
    if (!TabelaPrincipal.Active()) return;
    const int codigo = codigoPessoa();
    // A set already open for this person is left alone, since reopening it would lose edits not
    // yet applied.
    if (DataSet.Active() && DataSet.ParamByName("CODIGO")->AsInteger() == codigo) return;
    abrirPara(DataSet, codigo);
}

// Makes the role row ready for typing: a person without one gets a new row, an existing row goes
// into edit, and a row already being edited is not touched.
void TDMPessoas::EditarPapel(db::TIBDataSet& DataSet) {
    AbrirPapel(DataSet);
    if (!DataSet.Active()) return;
    if (DataSet.IsEmpty())
        DataSet.Append();
    else if (!editando(DataSet))
        DataSet.Edit();
}

void TDMPessoas::GetDataSets(TADataSets& DataSets) {
    // Rows come before those that refer to them: PESSOAS.ENDERECO points at an address, and the
    // link rows at the end point at both the person and the address or picture. Keep that order
    // when adding a set.
    DataSets = {&dstEnderecos, &TabelaPrincipal, &TabelaDetalhe, &dstImagem, &dstPessoaImagem, &dstPessoaEndereco};
}

bool TDMPessoas::editando(const TDataSet& DataSet) {
    return DataSet.State() == db::TDataSetState::dsEdit || DataSet.State() == db::TDataSetState::dsInsert;
}

int TDMPessoas::codigoPessoa() { return TabelaPrincipal.FieldByName("CODIGO")->AsInteger(); }

// True for a person still being inserted and for an empty list. In both cases there can be no
// stored details, so abrirPara opens the set empty without running its query.
bool TDMPessoas::semLinhasGravadas() const {
    return TabelaPrincipal.State() == db::TDataSetState::dsInsert ||
           (TabelaPrincipal.State() == db::TDataSetState::dsBrowse && TabelaPrincipal.IsEmpty());
}

void TDMPessoas::abrirPara(db::TIBDataSet& DataSet, int Codigo) {
    DataSet.Close();
    // The parameter is set even when the set opens empty, because the Abrir methods compare it
    // with the current code to decide whether to reopen.
    DataSet.ParamByName("CODIGO")->SetAsInteger(Codigo);
    if (semLinhasGravadas())
        DataSet.OpenEmpty();
    else
        DataSet.Open();
}

void TDMPessoas::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    // The remembered city belongs to the person before and is dropped first. EditarEnderecos then
    // appends a first address, and that row's own event writes its id into the new person's
    // ENDERECO.
    FCidadeLida = {};
    TDMCadastro::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("TIPO_PESSOA")->SetAsString("F");
    EditarEnderecos();
    ConfigurarMascarasTelefone();
}

// Editing a person puts its first address into edit too, or appends one if there is none, so the
// screen can change both together.
void TDMPessoas::TabelaPrincipalAfterEdit(TDataSet&) {
    FCidadeLida = {};
    EditarEnderecos();
    ConfigurarMascarasTelefone();
}

void TDMPessoas::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalAfterScroll(DataSet);
    // During a save the details are left as they are, since reopening a set would discard what it
    // still holds in its cache.
    if (FGravando) return;
    if (FAbrirDetalhesAoRolar) {
        AbrirEnderecos();
        AbrirFotos();
    }
    ConfigurarMascarasTelefone();
}

// The mask depends on the number in the field, so it is worked out again on each scroll, edit and
// new record. Modules choose their own columns, hence the test for a missing field; with the table
// closed the mask is that of an empty number.
void TDMPessoas::ConfigurarMascarasTelefone() {
    for (const char* nome : {"TELEFONE", "FAX", "CELULAR"}) {
        TField* f = TabelaPrincipal.FindField(nome);
        if (!f) continue;
        std::string mascara;
        MascaraTelefone(TabelaPrincipal, TabelaPrincipal.Active() ? f->AsString() : std::string(), mascara);
        f->EditMask = mascara;
    }
}

void TDMPessoas::SetFormatoSaldo(TField& Campo, bool Ocultar, const std::string& Formato) {
    // The three sections stand for positive, negative and zero values, so the mask hides the sign
    // as well as the amount. The edit format gets it too, or entering the field would reveal the
    // number.
    const std::string f = Ocultar ? "********;********;********" : Formato;
    Campo.DisplayFormat = f;
    Campo.EditFormat = f;
}

void TDMPessoas::AplicarDireitoSaldo() {
    // Modules that do not list SALDO are left alone. The amount is shown to a master user or to
    // one with the right to see the financial history.
    if (TField* saldo = TabelaPrincipal.FindField("SALDO"))
        SetFormatoSaldo(*saldo, !Usuario.Master && !Usuario.VisualizarHistoricoFinanceiro, ",0.00");
}

// ---- Addresses ------------------------------------------------------------------

void TDMPessoas::AbrirEnderecos() {
    if (!TabelaPrincipal.Active()) return;
    const int codigo = codigoPessoa();
    // The set is kept for the same person, but an empty main table reopens it, because its code
    // then identifies nobody.
    if (dstPessoaEndereco.Active() && dstPessoaEndereco.ParamByName("CODIGO")->AsInteger() == codigo &&
        !TabelaPrincipal.IsEmpty())
        return;
    abrirPara(dstPessoaEndereco, codigo);
    // The rows come sorted by ORDEM, so the last one gives the highest number in use and a new
    // address takes the next. The cursor then returns to the first address, whose city texts are
    // remembered.
    dstPessoaEndereco.Last();
    FMaiorOrdem = dstPessoaEndereco.IsEmpty() ? 0 : dstPessoaEndereco.FieldByName("ORDEM")->AsInteger();
    dstPessoaEndereco.First();
    FNomeCidade = dstPessoaEndereco.IsEmpty() ? std::string() : dstPessoaEndereco.FieldByName("NOME_CIDADE")->AsString();
    FUF = dstPessoaEndereco.IsEmpty() ? std::string() : dstPessoaEndereco.FieldByName("UF")->AsString();
    // The plain ENDERECOS rows are reopened for the same person, so both sets speak of the same
    // addresses.
    abrirPara(dstEnderecos, codigo);
}

void TDMPessoas::EditarEnderecos() {
    AbrirEnderecos();
    if (!dstPessoaEndereco.Active()) return;
    // The row edited is the current one, which is the first address when the set has just been
    // opened.
    if (dstPessoaEndereco.IsEmpty())
        dstPessoaEndereco.Append();
    else if (!editando(dstPessoaEndereco))
        dstPessoaEndereco.Edit();
}

void TDMPessoas::dstPessoaEnderecoNewRecord(TDataSet& DataSet) {
    // The first address of a new person takes the id drawn with its code.
    std::vector<int64_t>& reservado = TabelaPrincipal.GeneratorField.DrawnValues;
    // The id drawn together with the person's code serves once: the list is cleared right after,
    // so a second address draws its own id from the generator.
    const int id = !reservado.empty() && TabelaPrincipal.State() == db::TDataSetState::dsInsert
                       ? static_cast<int>(reservado.front())
                       : GenID("GEN_ENDERECOS_ID", 1, FBancoDados);
    reservado.clear();
    DataSet.FieldByName("PESSOA_CODIGO")->SetAsInteger(codigoPessoa());
    DataSet.FieldByName("ENDERECO_ID")->SetAsInteger(id);
    // With no address yet the order is 1: the row gets TIPO 0 and the person's ENDERECO points to
    // it. With a highest order of 2 the new row gets 3 and TIPO 3, and ENDERECO is not touched.
    const int ordem = FMaiorOrdem + 1;
    DataSet.FieldByName("ORDEM")->SetAsInteger(ordem);
    if (ordem == 1) {
        // ENDERECO can only be written while the person row is in edit or insert.
        if (editando(TabelaPrincipal)) TabelaPrincipal.FieldByName("ENDERECO")->SetAsInteger(id);
        DataSet.FieldByName("TIPO")->SetAsInteger(0);
    } else {
        DataSet.FieldByName("TIPO")->SetAsInteger(3);
    }
    std::unique_ptr<TParametros> temporario;
    if (TParametros* p = ParametrosDoModulo(*this, temporario)) {
        // The company's city, read with its name and UF (not looked up again).
        const TCidadeEncontrada cidade = LocalizarCidade(p->GetCidade(), p->GetUF(), FBancoDados);
        if (cidade.Codigo > 0) {
            // Remembered before the code is assigned, because the assignment fires CIDADEChange,
            // which then finds name and UF here and needs no query. If the company's city is not
            // found, the address starts without one.
            FCidadeLida = {cidade.Codigo, cidade.Nome, cidade.UF};
            DataSet.FieldByName("CIDADE")->SetAsInteger(cidade.Codigo);
        }
    }
}

// Mirrors the row into dstEnderecos before the link row is posted, so an error here also stops
// that post. The twin is the current row if its ID matches, else the one found by ID, else a new
// row given the same ID.
void TDMPessoas::dstPessoaEnderecoBeforePost(TDataSet& DataSet) {
    const int id = DataSet.FieldByName("ENDERECO_ID")->AsInteger();
    if (!dstEnderecos.Active()) abrirPara(dstEnderecos, codigoPessoa());
    if (dstEnderecos.IsEmpty() || dstEnderecos.FieldByName("ID")->AsInteger() != id) {
        if (dstEnderecos.Locate("ID", rtl::Variant(id)))
            dstEnderecos.Edit();
        else {
            dstEnderecos.Append();
            dstEnderecos.FieldByName("ID")->SetAsInteger(id);
        }
    } else {
        dstEnderecos.Edit();
    }
    for (const char* c : kColunasEndereco) dstEnderecos.FieldByName(c)->Assign(*DataSet.FieldByName(c));
    dstEnderecos.Post();
}

void TDMPessoas::dstPessoaEnderecoAfterPost(TDataSet& DataSet) {
    // Posting an older address must not lower the mark: with 3 as the highest, posting the row of
    // order 1 leaves it at 3.
    FMaiorOrdem = std::max(FMaiorOrdem, DataSet.FieldByName("ORDEM")->AsInteger());
}

// Done before the delete, while the address id can still be read from the row.
void TDMPessoas::dstPessoaEnderecoBeforeDelete(TDataSet& DataSet) {
    const int id = DataSet.FieldByName("ENDERECO_ID")->AsInteger();
    if (dstEnderecos.Active() && dstEnderecos.Locate("ID", rtl::Variant(id))) dstEnderecos.Delete();
}

// Finds the highest order again from the last remaining row: after 3 is deleted from 1, 2 and 3 it
// becomes 2, and the next address takes 3. The cursor then goes back to where the delete left it.
void TDMPessoas::dstPessoaEnderecoAfterDelete(TDataSet& DataSet) {
    const db::TBookmark atual = DataSet.IsEmpty() ? db::TBookmark{} : DataSet.GetBookmark();
    DataSet.Last();
    FMaiorOrdem = DataSet.IsEmpty() ? 0 : DataSet.FieldByName("ORDEM")->AsInteger();
    if (!DataSet.IsEmpty() && DataSet.BookmarkValid(atual)) DataSet.GotoBookmark(atual);
}

// When the current row is not of TIPO 0 this may move the cursor to the one that is. A null TIPO
// also reads as 0, hence the separate null test.
bool TDMPessoas::TemEnderecoPrincipal() {
    if (!dstPessoaEndereco.Active() || dstPessoaEndereco.IsEmpty()) return false;
    if (dstPessoaEndereco.FieldByName("TIPO")->AsInteger() == 0 && !dstPessoaEndereco.FieldByName("TIPO")->IsNull())
        return true;
    // A row being edited is not left to search the others, since moving the cursor would post it.
    if (editando(dstPessoaEndereco)) return false;
    return dstPessoaEndereco.Locate("TIPO", rtl::Variant(0));
}

// Street, city and UF are required for a map or a route; the number may be missing.
bool TDMPessoas::EnderecoLocalizavel() {
    return TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() && dstPessoaEndereco.Active() &&
           !dstPessoaEndereco.IsEmpty() && !dstPessoaEndereco.FieldByName("LOGRADOURO")->AsString().empty() &&
           !dstPessoaEndereco.FieldByName("NOME_CIDADE")->AsString().empty() &&
           !dstPessoaEndereco.FieldByName("UF")->AsString().empty();
}

// ---- City of an address ---------------------------------------------------------

void TDMPessoas::CIDADEChange(TField& Campo) {
    if (Campo.IsNull()) {
        FNomeCidade.clear();
        FUF.clear();
    } else if (FCidadeLida.Codigo > 0 && FCidadeLida.Codigo == Campo.AsInteger()) {
        // The city already read for this person is not looked up again.
        FNomeCidade = FCidadeLida.Nome;
        FUF = FCidadeLida.UF;
    } else if (const TCidadeEncontrada c = CidadePorCodigo(Campo.AsInteger(), FBancoDados); c.Codigo > 0) {
        FNomeCidade = c.Nome;
        FUF = c.UF;
        FCidadeLida = {c.Codigo, c.Nome, c.UF};
    } else {
        // An unknown code changes nothing: the fields and the remembered texts keep the earlier
        // city.
        return;
    }
    // While this flag is up the handlers of name and UF return at once, so the texts written here
    // are not taken for typing. It is lowered on an exception too, or cities typed later would be
    // ignored.
    FEscrevendoCidade = true;
    try {
        dstPessoaEndereco.FieldByName("NOME_CIDADE")->SetAsString(FNomeCidade);
        dstPessoaEndereco.FieldByName("UF")->SetAsString(FUF);
    } catch (...) {
        FEscrevendoCidade = false;
        throw;
    }
    FEscrevendoCidade = false;
}

// A typed name that finds a city sets CIDADE, whose change event rewrites name and UF and the
// remembered texts. If none is found or chosen, nothing is set here and NOME_CIDADEChange restores
// the old text.
void TDMPessoas::NOME_CIDADEValidate(TField& Campo) {
    if (FEscrevendoCidade) return;
    const std::string texto = Campo.AsString();
    if (texto == FNomeCidade) return;
    if (FDMCidades->Localizar("CIDADE", texto, 2, true) && ModuloTemRegistro(FDMCidades))
        dstPessoaEndereco.FieldByName("CIDADE")->SetAsInteger(
            FDMCidades->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// Works as for the name, but searches the cities by state, so the result is still one city and its
// code.
void TDMPessoas::UFValidate(TField& Campo) {
    if (FEscrevendoCidade) return;
    const std::string texto = Campo.AsString();
    if (texto == FUF) return;
    if (FDMCidades->Localizar("UF", texto, 2, true) && ModuloTemRegistro(FDMCidades))
        dstPessoaEndereco.FieldByName("CIDADE")->SetAsInteger(
            FDMCidades->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMPessoas::NOME_CIDADEChange(TField& Campo) {
    if (FEscrevendoCidade) return;
    const std::string& lembrado = rtl::SameText(Campo.FieldName(), "UF") ? FUF : FNomeCidade;
    // After a successful search the field already equals the remembered text, and differences in
    // letter case are accepted. Anything else is a text without a city behind it and is replaced,
    // for example an unknown name by the name of the city still set.
    if (rtl::SameText(Campo.AsString(), lembrado)) return;
    FEscrevendoCidade = true;
    Campo.SetAsString(lembrado);
    FEscrevendoCidade = false;
}

void TDMPessoas::PesquisarCidadeEndereco() {
    if (!EmEdicao() || !dstPessoaEndereco.Active()) return;
    if (dstPessoaEndereco.IsEmpty() && dstPessoaEndereco.State() != db::TDataSetState::dsInsert) return;
    // A cancelled search ends here, before the address is put into edit, so it leaves the row
    // untouched.
    if (!FDMCidades->Pesquisar(false) || !ModuloTemRegistro(FDMCidades)) return;
    if (!editando(dstPessoaEndereco)) dstPessoaEndereco.Edit();
    dstPessoaEndereco.FieldByName("CIDADE")->SetAsInteger(FDMCidades->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// Works on the address being edited and does nothing when the row is merely shown.
void TDMPessoas::BuscarCEP(const std::string& CEP) {
    if (!dstPessoaEndereco.Active() || !editando(dstPessoaEndereco)) return;
    const TEnderecoCEP e = BuscarEnderecoCEP(CEP, FConverterCaixaAlta, FBancoDados);
    // A CEP of a whole town has no street nor district: what was typed stays.
    AtribuirSeInformado(*dstPessoaEndereco.FieldByName("LOGRADOURO"), e.Logradouro);
    AtribuirSeInformado(*dstPessoaEndereco.FieldByName("BAIRRO"), e.Bairro);
    const int cidade = CodigoCidade(e.Cidade, e.UF, FBancoDados);
    if (cidade == 0) {
        // The old city would not belong to the new CEP, so it is cleared; the change event then
        // empties name and UF as well. The warning names the city that has to be registered first.
        dstPessoaEndereco.FieldByName("CIDADE")->Clear();
        ui::MessageDlg(rtl::Format("Cidade '%s'-'%s' não cadastrada", {e.Cidade, e.UF}), ui::mtWarning, ui::mbOK);
    } else {
        dstPessoaEndereco.FieldByName("CIDADE")->SetAsInteger(cidade);
    }
    // With the street filled in, the number is the next thing to type, so the cursor goes there.
    if (!rtl::Trim(e.Logradouro).empty()) FocarCampo(*this, *dstPessoaEndereco.FieldByName("NUMERO"));
}

// ---- Photos ---------------------------------------------------------------------

void TDMPessoas::AbrirFotos() {
    if (!TabelaPrincipal.Active()) return;
    const int codigo = codigoPessoa();
    // Same rule as for the addresses: an open photo set is kept while the person stays the same.
    // Both picture sets are opened with the same code.
    if (dstPessoaImagem.Active() && dstPessoaImagem.ParamByName("CODIGO")->AsInteger() == codigo &&
        !TabelaPrincipal.IsEmpty())
        return;
    abrirPara(dstPessoaImagem, codigo);
    abrirPara(dstImagem, codigo);
}

void TDMPessoas::EditarFoto() {
    AbrirFotos();
    if (dstPessoaImagem.IsEmpty())
        dstPessoaImagem.Append();
    else if (!editando(dstPessoaImagem))
        dstPessoaImagem.Edit();
}

// The picture's id is drawn at once, because the link row and the IMAGEM row created when it is
// posted must carry the same one.
void TDMPessoas::dstPessoaImagemNewRecord(TDataSet& DataSet) {
    DataSet.FieldByName("CODIGO")->SetAsInteger(codigoPessoa());
    DataSet.FieldByName("IMAGEM_ID")->SetAsInteger(GenID("GEN_IMAGEM_ID", 1, FBancoDados));
    DataSet.FieldByName("IMAGEM_TIPO")->SetAsInteger(0);
}

// The picture bytes are copied to the IMAGEM row with the link's id, which is edited if it exists
// and created if not. The link's own statements never write the bytes.
void TDMPessoas::dstPessoaImagemBeforePost(TDataSet& DataSet) {
    const int id = DataSet.FieldByName("IMAGEM_ID")->AsInteger();
    if (!dstImagem.Active()) abrirPara(dstImagem, codigoPessoa());
    if (dstImagem.Locate("ID", rtl::Variant(id))) {
        dstImagem.Edit();
    } else {
        dstImagem.Append();
        dstImagem.FieldByName("ID")->SetAsInteger(id);
    }
    dstImagem.FieldByName("IMAGEM")->Assign(*DataSet.FieldByName("IMAGEM"));
    dstImagem.Post();
}

// The IMAGEM row goes together with its link, and its id must be read before the link is gone.
void TDMPessoas::dstPessoaImagemBeforeDelete(TDataSet& DataSet) {
    const int id = DataSet.FieldByName("IMAGEM_ID")->AsInteger();
    if (dstImagem.Active() && dstImagem.Locate("ID", rtl::Variant(id))) dstImagem.Delete();
}

void TDMPessoas::CarregarFoto(const std::string& Arquivo) {
    if (!EmEdicao()) return;
    CarregarFotoBytes(rtl::ReadFileBytes(Arquivo));
}

void TDMPessoas::CarregarFotoBytes(std::string Jpeg) {
    if (!EmEdicao()) return;
    // The reduction works in memory: no copy of the photo goes to a file.
    if (LerConfiguracaoInt("pessoas.reduzir_tamanho_maximo_foto", 1, false, FBancoDados) != 0) {
        const int limite = LerConfiguracaoInt("pessoas.tamanho_maximo_foto", 640, false, FBancoDados);
        ui::TBitmap imagem = ui::LerJPEG(Jpeg);
        // The longer side decides: at a limit of 640 a photo of 1600 by 1200 has a factor of 0.4
        // and becomes 640 by 480. A factor of 1 or more keeps the original bytes without encoding
        // them again.
        const double fator = static_cast<double>(limite) / std::max(imagem.Width, imagem.Height);
        if (fator < 1) {
            // A very narrow picture could round to 0 pixels on its short side, so each side keeps
            // at least 1.
            const int largura = std::max(1, static_cast<int>(std::nearbyint(imagem.Width * fator)));
            const int altura = std::max(1, static_cast<int>(std::nearbyint(imagem.Height * fator)));
            Jpeg = ui::GravarJPEG(ui::Esticar(imagem, largura, altura), 90);
        }
    }
    // The photo row is opened after the reduction, so a picture that fails to be read leaves no
    // half-made row behind.
    EditarFoto();
    dstPessoaImagem.FieldByName("IMAGEM")->SetAsString(Jpeg);
    dstPessoaImagem.Post();
}

void TDMPessoas::CapturarFoto() {
    if (!EmEdicao()) return;
    ui::TBitmap foto;
    // Closing the camera window without a picture leaves the current photo as it is.
    if (!JanelasPessoas().CapturarFotoWebCam(foto) || foto.Empty()) return;
    // The capture takes the same road as a loaded file, so the size limit applies to it too.
    CarregarFotoBytes(ui::GravarJPEG(foto, 30));
}

// Clears the picture but keeps both rows: the post copies the empty value into the IMAGEM row, and
// a photo loaded later reuses the same ids.
void TDMPessoas::RemoverFoto() {
    if (!EmEdicao()) return;
    AbrirFotos();
    if (dstPessoaImagem.IsEmpty()) return;
    if (!editando(dstPessoaImagem)) dstPessoaImagem.Edit();
    dstPessoaImagem.FieldByName("IMAGEM")->Clear();
    dstPessoaImagem.Post();
}

// Pending edits on the details and roles are cancelled before the base class gives up the main
// row. A set may be listed twice, which does no harm: after its first Cancel it is no longer in
// edit and is skipped.
void TDMPessoas::Desistir(bool Manter) {
    TADataSets sets;
    GetDataSets(sets);
    for (db::TIBDataSet* d : {&dstPessoaEndereco, &dstPessoaImagem}) sets.push_back(d);
    for (db::TIBDataSet* d : FPapeis) sets.push_back(d);
    for (db::TIBDataSet* ds : sets)
        if (ds != &TabelaPrincipal && ds->Active() && editando(*ds)) ds->Cancel();
    TDMCadastro::Desistir(Manter);
}

// ---- Map and route -------------------------------------------------------------

namespace {

// The map service's address with each part percent-encoded; only http and
// https addresses are opened, as one argument of the desktop's opener.
void abrirEnderecoMapa(const std::string& url) {
    const std::string minusc = rtl::LowerCase(url);
    if (minusc.rfind("https://", 0) != 0 && minusc.rfind("http://", 0) != 0)
        throw rtl::Exception("Endereço do serviço de mapas inválido: use http ou https");
    os::OpenDocument(url);
}

std::string parteURL(const std::string& s) { return rtl::UrlEncode(s); }

}  // namespace

void TDMPessoas::MostrarMapa() {
    if (!EnderecoLocalizavel()) return;
    std::unique_ptr<TParametros> temporario;
    TParametros* p = ParametrosDoModulo(*this, temporario);
    const std::string modelo = p ? p->GetURLMapa() : std::string(PadraoURLMapa);
    // The order is fixed by the address model: street, number, city, UF. Each part is encoded
    // before it is put in, so that a space or an ampersand in a street name cannot break the
    // address.
    const std::vector<std::string> partes = {
        parteURL(dstPessoaEndereco.FieldByName("LOGRADOURO")->AsString()),
        parteURL(dstPessoaEndereco.FieldByName("NUMERO")->AsString()),
        parteURL(dstPessoaEndereco.FieldByName("NOME_CIDADE")->AsString()),
        parteURL(dstPessoaEndereco.FieldByName("UF")->AsString())};
    abrirEnderecoMapa(rtl::Format(modelo, {partes[0], partes[1], partes[2], partes[3]}));
}

void TDMPessoas::TracarRota() {
    if (!EnderecoLocalizavel()) return;
    std::unique_ptr<TParametros> temporario;
    TParametros* p = ParametrosDoModulo(*this, temporario);
    // Without the company's parameters there is no starting point, so no route is opened.
    if (!p) return;
    // Both ends are written as street, number, city-UF and the country text of that city, so the
    // service reads them alike.
    const std::string origem = p->GetLogradouro() + ", " + p->GetNumero() + ", " + p->GetCidade() + "-" + p->GetUF() +
                               ", " + SiglaPaisCidade(p->GetCidade(), p->GetUF(), FBancoDados);
    const std::string cidade = dstPessoaEndereco.FieldByName("NOME_CIDADE")->AsString();
    const std::string uf = dstPessoaEndereco.FieldByName("UF")->AsString();
    const std::string destino = dstPessoaEndereco.FieldByName("LOGRADOURO")->AsString() + ", " +
                                dstPessoaEndereco.FieldByName("NUMERO")->AsString() + ", " + cidade + "-" + uf + ", " +
                                SiglaPaisCidade(cidade, uf, FBancoDados);
    std::string base;
    LerConfiguracao("enderecos.url_rota", "https://www.google.com", false, base, FBancoDados);
    while (!base.empty() && base.back() == '/') base.pop_back();
    abrirEnderecoMapa(base + "/maps/dir/?api=1&origin=" + parteURL(origem) + "&destination=" + parteURL(destino));
}

void TDMPessoas::GetEmailsAdicionais(std::string& Emails) {
    // The setting's name ends in the person's code, for example pessoas.emails_adicionais.15 for
    // person 15. A person without the setting gets an empty text.
    LerConfiguracao("pessoas.emails_adicionais." + std::to_string(codigoPessoa()), "", false, Emails, FBancoDados);
}

// ---- Routines on people ---------------------------------------------------------

std::string TDMPessoas::EmailsDestinatario(int Codigo, db::TIBDatabase* BancoDados) {
    std::vector<std::string> partes;
    std::string contato;
    ConsultarLinhas(
        "select p.EMAIL, fo.EMAIL_CONTATO from PESSOAS p left join FORNECEDORES fo on (fo.CODIGO = p.CODIGO) "
        "where p.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) {
            partes.push_back(rtl::Trim(q.Fields(0)->AsString()));
            // The supplier contact is held back here and joins the list only if the option below
            // asks for the additional addresses.
            contato = rtl::Trim(q.Fields(1)->AsString());
        },
        BancoDados);
    TParametros parametros(BancoDados ? BancoDados : GetBancoDados());
    if (parametros.GetIncluirTodosEmailsDestinatario()) {
        partes.push_back(contato);
        std::string adicionais;
        LerConfiguracao("pessoas.emails_adicionais." + std::to_string(Codigo), "", false, adicionais, BancoDados);
        partes.push_back(rtl::Trim(adicionais));
    }
    std::string r;
    // Empty parts are skipped, so A, an empty part and B give "A;B" with no stray separator. If
    // nothing was found the result is empty.
    for (const std::string& p : partes)
        if (!p.empty()) r += (r.empty() ? "" : ";") + p;
    return r;
}

std::string TDMPessoas::ChavesPIXPessoa(int Codigo, db::TIBDatabase* BancoDados) {
    if (Codigo == 0) return {};
    std::string r;
    ConsultarLinhas(
        "select pix.CHAVE, pix.TIPO, pix.NOME, pix.COMENTARIO from PESSOA_CHAVE_PIX pix where pix.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) {
            const std::string chave = rtl::Trim(q.Fields(0)->AsString());
            // Each key is put in front of those before it: rows K1, K2 and K3 give "K3;K2;K1".
            // Blank keys are left out.
            if (!chave.empty()) r = r.empty() ? chave : chave + ";" + r;
        },
        BancoDados);
    return r;
}

std::string TDMPessoas::NomePessoa(int Codigo, db::TIBDatabase* BancoDados) {
    db::TIBDatabase* bd = BancoDados ? BancoDados : GetBancoDados();
    if (Codigo == 0 || !bd || !bd->Connected()) return {};
    // The statement is kept and reused between calls, so it must be closed after each use. The
    // name is copied before that, while the row can still be read.
    db::TIBSQL& q = db::ConsultaCacheada(*bd, "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO");
    q.ParamByName("CODIGO")->SetAsInteger(Codigo);
    q.ExecQuery();
    std::string nome = q.Eof() ? std::string() : q.Fields(0)->AsString();
    q.Close();
    return nome;
}

// Answers false only when the service returned a situation other than HABILITADO. Other states, a
// registration without digits, an empty answer and a failed call count as enabled, so trouble with
// the service does not block the caller. Nome and Situacao are cleared first and stay empty in
// those early cases.
bool TDMPessoas::ConsultarIEHabilitada(const std::string& UF, const std::string& IE, std::string& Nome,
                                       std::string& Situacao, db::TIBDatabase* BancoDados) {
    Nome.clear();
    Situacao.clear();
    std::string digitos;
    for (char c : IE)
        if (c >= '0' && c <= '9') digitos += c;
    if (rtl::Trim(IE).empty() || UF != "RO" || digitos.empty()) return true;
    try {
        std::string base;
        LerConfiguracao("notasfiscais.validar_ie_habilitada.url", "", false, base, BancoDados);
        base = rtl::Trim(base);
        while (!base.empty() && base.back() == '/') base.pop_back();
        const std::string minusc = rtl::LowerCase(base);
        // A setting left blank or without http or https ends in the handler below: it is logged
        // and the answer is true.
        if (minusc.rfind("https://", 0) != 0 && minusc.rfind("http://", 0) != 0)
            throw rtl::Exception("endereço do serviço não configurado (notasfiscais.validar_ie_habilitada.url)");
        net::THttpClient http;
        http.SetTimeout(LerConfiguracaoInt("notasfiscais.validar_ie_habilitada.timeout", 10000, false, BancoDados));
        // Only the registration's digits go into the path.
        const net::THttpResponse r = http.Get(base + "/services/contribuinte/situacao/" + digitos);
        if (!r.Ok()) throw rtl::Exception("o serviço respondeu " + std::to_string(r.StatusCode));
        const std::string corpo = rtl::Trim(r.Body);
        if (corpo.empty()) return true;
        // Accents are removed before parsing, so the situation can be compared with plain letters.
        const json::TJSONObject o = json::TJSONObject::Parse(RemoverAcentos(corpo));
        Nome = o.GetString("razao");
        Situacao = o.GetString("situacao");
        return Situacao.empty() || Situacao == "HABILITADO";
    } catch (const std::exception& e) {
        // The log entry is the only sign that the check did not take place, since the caller gets
        // the same true as for an enabled registration.
        quarv::GravarLog(rtl::Format("%s [%s, %s]: %s", {std::string("IEHabilitada"), UF, IE, std::string(e.what())}));
        return true;
    }
}

}  // namespace quarv
