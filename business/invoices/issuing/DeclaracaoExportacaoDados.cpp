#include "business/invoices/issuing/DeclaracaoExportacaoDados.h"

#include <algorithm>

#include "business/products/ProdutosDados.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/PaisesDados.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TDataSet;
using db::TField;

namespace {

const char* const SQLRE =
    "select ID, ITEM, NUMERO, DATA, NUMERO_CHC, DATA_CHC, TIPO_CHC from DECLARACAO_EXPORTACAO_RE where ID = :ID "
    "order by ITEM";
const char* const SQLDF =
    "select D.ID, D.RE_ITEM, D.ITEM, D.DFE_CHAVE, D.MODELO, D.SERIE, D.NUMERO, D.DATA_EMISSAO, D.COD_ITEM, "
    "P.DESCRICAO from DECLARACAO_EXPORTACAO_DF D left join PRODUTOS P on (P.CODIGO = D.COD_ITEM) where D.ID = :ID "
    "order by D.RE_ITEM, D.ITEM";
const char* const SQLEI =
    "select D.ID, D.RE_ITEM, D.ITEM, D.DFE_CHAVE, D.PESSOA, P.NOME_RAZAOSOCIAL NOME_PESSOA, D.MODELO, D.SERIE, "
    "D.NUMERO, D.DATA_EMISSAO, D.NUMERO_MEMO, D.QUANTIDADE, D.UNIDADE from DECLARACAO_EXPORTACAO_EI D inner join "
    "PESSOAS P on (P.CODIGO = D.PESSOA) where D.ID = :ID order by D.RE_ITEM, D.ITEM";

// (positions 7 to 18, the issuer's CNPJ base, may hold letters)
const char* const MascaraChave = "9999.99AA.AAAA.AAAA.AA99.9999.9999.9999.9999.9999.9999;0";

// Empty text typed gives null; any other text stands as typed.
void nuloSeVazio(TField& f) {
    f.OnSetText = [](TField& c, const std::string& t) {
        if (rtl::Trim(t).empty()) c.Clear();
        else c.SetAsString(t);
    };
}

void prepararDocumentos(db::TIBDataSet& d, const char* nome, const char* lista, const char* tabela, const char* sql) {
    d.Name = nome;
    d.SetCachedUpdates(true);
    const std::vector<std::string> colunas = AdicionarCamposLista(d, lista);
    d.SelectSQL().SetText(sql);
    DefinirSQLAtualizacao(d, tabela, colunas, {"ID", "RE_ITEM", "ITEM"});
    d.FieldByName("ITEM")->SetDisplayLabel("Item");
    TField* chave = d.FieldByName("DFE_CHAVE");
    chave->SetDisplayLabel("Chave do DF-e");
    chave->EditMask = MascaraChave;
    // The mask's dots are not kept: the key's characters are stored.
    chave->OnSetText = [](TField& c, const std::string& t) {
        if (rtl::Trim(t).empty()) c.Clear();
        else c.SetAsString(CaracteresChave(t));
    };
    for (const auto& [c, r] : std::initializer_list<std::pair<const char*, const char*>>{
             {"MODELO", "Mod"}, {"SERIE", "Série"}, {"NUMERO", "Número"}, {"DATA_EMISSAO", "Emissão"}})
        d.FieldByName(c)->SetDisplayLabel(r);
}

}  // namespace

TDMDeclaracaoExportacao::TDMDeclaracaoExportacao(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMDeclaracaoExportacao");
    db::TIBDataSet& t = TabelaPrincipal;
    const std::vector<std::string> colunas =
        AdicionarCamposLista(t, "ID:i TIPO:i NUMERO:s20 DATA:d NATUREZA:i DATA_AVERBACAO:d PAIS:i =NOME_PAIS:s40");
    t.FieldByName("ID")->Tag = 1;
    for (const auto& [c, r] : std::initializer_list<std::pair<const char*, const char*>>{
             {"TIPO", "Tipo"}, {"NUMERO", "Número"}, {"DATA", "Data"}, {"NATUREZA", "Natureza"},
             {"DATA_AVERBACAO", "Data da averbação"}, {"PAIS", "Cód. País"}, {"NOME_PAIS", "Nome do País"}})
        t.FieldByName(c)->SetDisplayLabel(r);
    t.FieldByName("ID")->Origin = "D.ID";
    DefinirSQLAtualizacao(t, "DECLARACAO_EXPORTACAO", colunas, {"ID"},
                          GetSQLPrincipal() + "\nwhere D.ID = :ID");
    t.GeneratorField = {"GEN_DECLARACAO_EXPORTACAO_ID", "ID", 1, db::TIBGeneratorApplyEvent::gaeOnNewRecord};

    db::TIBDataSet& re = TabelaDetalhe;
    const std::vector<std::string> colunasRE =
        AdicionarCamposLista(re, "ID:i ITEM:i NUMERO:s12 DATA:d NUMERO_CHC:s20 DATA_CHC:d TIPO_CHC:c2");
    for (const auto& [c, r] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ITEM", "Item"}, {"NUMERO", "Número do RE"}, {"DATA", "Data"}, {"NUMERO_CHC", "Número do Conhecimento"},
             {"DATA_CHC", "Data"}, {"TIPO_CHC", "Tipo do Conhecimento"}})
        re.FieldByName(c)->SetDisplayLabel(r);
    re.SelectSQL().SetText(SQLRE);
    DefinirSQLAtualizacao(re, "DECLARACAO_EXPORTACAO_RE", colunasRE, {"ID", "ITEM"});

    prepararDocumentos(dstDocumentosDiretos, "dstDocumentosDiretos",
                       "ID:i RE_ITEM:i ITEM:i DFE_CHAVE:c44 MODELO:s4 SERIE:s4 NUMERO:i DATA_EMISSAO:d COD_ITEM:s60 "
                       "=DESCRICAO:s60",
                       "DECLARACAO_EXPORTACAO_DF", SQLDF);
    dstDocumentosDiretos.FieldByName("COD_ITEM")->SetDisplayLabel("Cód. Item");
    dstDocumentosDiretos.FieldByName("DESCRICAO")->SetDisplayLabel("Descrição");
    nuloSeVazio(*dstDocumentosDiretos.FieldByName("COD_ITEM"));
    prepararDocumentos(dstDocumentosIndiretos, "dstDocumentosIndiretos",
                       "ID:i RE_ITEM:i ITEM:i DFE_CHAVE:c44 PESSOA:i =NOME_PESSOA:s120 MODELO:s4 SERIE:s4 NUMERO:i "
                       "DATA_EMISSAO:d NUMERO_MEMO:b QUANTIDADE:f UNIDADE:s6",
                       "DECLARACAO_EXPORTACAO_EI", SQLEI);
    {
        db::TIBDataSet& ei = dstDocumentosIndiretos;
        ei.FieldByName("PESSOA")->SetDisplayLabel("Pessoa");
        nuloSeVazio(*ei.FieldByName("PESSOA"));
        TField* nome = ei.FieldByName("NOME_PESSOA");
        nome->SetDisplayLabel("Nome / Razão Social");
        nome->Required = true;
        for (const auto& [c, r] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"NUMERO_MEMO", "Núm. Memorando"}, {"QUANTIDADE", "Quantidade"}, {"UNIDADE", "Un."}})
            ei.FieldByName(c)->SetDisplayLabel(r);
    }
    dstDocumentosDiretos.FieldByName("DFE_CHAVE")->OnValidate = [this](TField& f) { ValidarChave(f, false); };
    dstDocumentosIndiretos.FieldByName("DFE_CHAVE")->OnValidate = [this](TField& f) { ValidarChave(f, true); };
    for (auto [d, maior] : {std::pair{&dstDocumentosDiretos, &FMaiorDF}, std::pair{&dstDocumentosIndiretos, &FMaiorEI}}) {
        d->OnNewRecord = [this, maior](TDataSet& x) { novoDocumento(x, *maior); };
        d->AfterPost = [maior](TDataSet& x) { *maior = std::max(*maior, x.FieldByName("ITEM")->AsInteger()); };
    }

    // The look-ups: the country, the direct document's product, the
    // indirect document's person.
    FPaises = ui::New<TDMPaises>(this, FBancoDados, true);
    FProdutos = ui::New<TDMProdutos>(this, FBancoDados, true, true);
    FPessoas = ui::New<TDMPessoas2>(this, FBancoDados, true);
    for (db::TIBDataSet* x : {&dstDocumentosDiretos, &dstDocumentosIndiretos}) {
        x->SetDatabase(FBancoDados);
        x->SetTransaction(&TRLocal);
    }
    FPais = std::make_unique<TCampoEstrangeiro>(*FPaises, "CODIGO", "NOME");
    FPais->Ligar(*t.FieldByName("PAIS"), *t.FieldByName("NOME_PAIS"));
    FProduto = std::make_unique<TCampoEstrangeiro>(*FProdutos, "CODIGO", "DESCRICAO");
    FProduto->Ligar(*dstDocumentosDiretos.FieldByName("COD_ITEM"), *dstDocumentosDiretos.FieldByName("DESCRICAO"));
    FPessoa = std::make_unique<TCampoEstrangeiro>(*FPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "%s '%s' não encontrada");
    FPessoa->Ligar(*dstDocumentosIndiretos.FieldByName("PESSOA"), *dstDocumentosIndiretos.FieldByName("NOME_PESSOA"));
}

TDMDeclaracaoExportacao::~TDMDeclaracaoExportacao() = default;

std::string TDMDeclaracaoExportacao::GetSQLPrincipal() {
    return "select D.ID, D.TIPO, D.NUMERO, D.DATA, D.NATUREZA, D.DATA_AVERBACAO, D.PAIS, P.NOME NOME_PAIS\n"
           "from DECLARACAO_EXPORTACAO D\nleft join PAISES P on (P.CODIGO = D.PAIS)";
}

void TDMDeclaracaoExportacao::GetDataSets(TADataSets& DataSets) {
    TDMCadastro1xNQUARV::GetDataSets(DataSets);
    DataSets.push_back(&dstDocumentosDiretos);
    DataSets.push_back(&dstDocumentosIndiretos);
}

void TDMDeclaracaoExportacao::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    for (db::TIBDataSet* d : {&dstDocumentosDiretos, &dstDocumentosIndiretos}) {
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
    for (TDMCadastro* m : std::initializer_list<TDMCadastro*>{FPaises, FProdutos, FPessoas})
        if (m) m->SetBancoDados(FBancoDados);
}

bool TDMDeclaracaoExportacao::emEdicao() const { return db::InEditModes(TabelaPrincipal.State()); }

int TDMDeclaracaoExportacao::GetNatureza() {
    return TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() ? TabelaPrincipal.FieldByName("NATUREZA")->AsInteger()
                                                                  : 0;
}

std::vector<std::string> TDMDeclaracaoExportacao::ListarTiposConhecimento() {
    std::vector<std::string> r;
    ConsultarLinhas(
        "select CODIGO, DESCRICAO from TIPO_CONHECIMENTO_EMBARQUE", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) { r.push_back(rtl::Format("%s - %s", {q.Fields(0)->AsString(), q.Fields(1)->AsString()})); },
        FBancoDados);
    return r;
}

void TDMDeclaracaoExportacao::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATA")->SetAsDateTime(DataHoraServidor(FBancoDados));
    DataSet.FieldByName("TIPO")->SetAsInteger(0);
    DataSet.FieldByName("NATUREZA")->SetAsInteger(0);
    if (!FGravando) {
        FMaiorRE = 0;
        TabelaDetalhe.Close();
        TabelaDetalhe.ParamByName("ID")->SetAsInteger(DataSet.FieldByName("ID")->AsInteger());
        TabelaDetalhe.Open();
        abrirDocumentos();
    }
}

void TDMDeclaracaoExportacao::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    if (FGravando || DataSet.State() == db::TDataSetState::dsInsert) return;
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("ID")->SetAsInteger(DataSet.IsEmpty() ? 0 : DataSet.FieldByName("ID")->AsInteger());
    TabelaDetalhe.Open();
    FMaiorRE = GetUltimoValor(TabelaDetalhe, "ITEM");
    abrirDocumentos();
}

void TDMDeclaracaoExportacao::abrirDocumentos() {
    const int id = TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() ? TabelaPrincipal.FieldByName("ID")->AsInteger() : 0;
    for (db::TIBDataSet* d : {&dstDocumentosDiretos, &dstDocumentosIndiretos}) {
        d->Close();
        d->SetFiltered(false);
        d->ParamByName("ID")->SetAsInteger(id);
        d->Open();
    }
    filtrarDocumentos();
}

void TDMDeclaracaoExportacao::filtrarDocumentos() {
    const int re = TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty() ? TabelaDetalhe.FieldByName("ITEM")->AsInteger() : 0;
    for (auto [d, maior] : {std::pair{&dstDocumentosDiretos, &FMaiorDF}, std::pair{&dstDocumentosIndiretos, &FMaiorEI}}) {
        if (!d->Active()) continue;
        d->SetFilter("RE_ITEM = " + std::to_string(re));
        d->SetFiltered(true);
        *maior = GetUltimoValor(*d, "ITEM");
    }
}

void TDMDeclaracaoExportacao::TabelaDetalheNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    DataSet.FieldByName("ITEM")->SetAsInteger(FMaiorRE + 1);
}

void TDMDeclaracaoExportacao::TabelaDetalheAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    if (DataSet.State() == db::TDataSetState::dsInsert) return;
    filtrarDocumentos();
}

void TDMDeclaracaoExportacao::TabelaDetalheAfterPost(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    FMaiorRE = std::max(FMaiorRE, DataSet.FieldByName("ITEM")->AsInteger());
    filtrarDocumentos();
}

void TDMDeclaracaoExportacao::novoDocumento(TDataSet& DataSet, int& Maior) {
    DataSet.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    DataSet.FieldByName("RE_ITEM")->SetAsInteger(TabelaDetalhe.IsEmpty() ? 0 : TabelaDetalhe.FieldByName("ITEM")->AsInteger());
    DataSet.FieldByName("ITEM")->SetAsInteger(Maior + 1);
}

void TDMDeclaracaoExportacao::NovoRE() {
    if (!emEdicao() || !TabelaDetalhe.Active()) return;
    if (db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    TabelaDetalhe.Append();
}

void TDMDeclaracaoExportacao::AlterarRE() {
    if (!emEdicao() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    if (TabelaDetalhe.State() == db::TDataSetState::dsBrowse) TabelaDetalhe.Edit();
}

void TDMDeclaracaoExportacao::ExcluirRE() {
    if (!emEdicao() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    // Its documents go with it.
    for (db::TIBDataSet* d : {&dstDocumentosDiretos, &dstDocumentosIndiretos}) {
        if (db::InEditModes(d->State())) d->Cancel();
        while (d->Active() && !d->IsEmpty()) d->Delete();
    }
    TabelaDetalhe.Delete();
    filtrarDocumentos();
}

namespace {

void prepararEdicao(TDataSet& d) {
    if (db::InEditModes(d.State())) return;
    if (d.IsEmpty()) d.Append();
    else d.Edit();
}

}  // namespace

void TDMDeclaracaoExportacao::PesquisarPais() {
    if (!emEdicao()) return;
    FPais->Pesquisar();
}

void TDMDeclaracaoExportacao::PesquisarProduto() {
    if (!emEdicao() || TabelaDetalhe.IsEmpty()) return;
    prepararEdicao(dstDocumentosDiretos);
    FProduto->Pesquisar();
}

void TDMDeclaracaoExportacao::PesquisarPessoa() {
    if (!emEdicao() || TabelaDetalhe.IsEmpty()) return;
    prepararEdicao(dstDocumentosIndiretos);
    FPessoa->Pesquisar();
}

void TDMDeclaracaoExportacao::ValidarChave(TField& Campo, bool Indireta) {
    if (Campo.IsNull()) return;
    const std::string chave = CaracteresChave(Campo.AsString());
    if (!ValidarChaveAcesso(chave)) throw rtl::Exception(rtl::Format("Chave '%s' inválida", {Campo.AsString()}));
    TDataSet& d = Campo.DataSet();
    d.FieldByName("MODELO")->SetAsString(ExtrairModeloChave(chave));
    d.FieldByName("SERIE")->SetAsString(std::to_string(ExtrairSerieChave(chave)));
    d.FieldByName("NUMERO")->SetAsInteger(ExtrairNumeroChave(chave));
    if (!Indireta) return;
    const std::string documento = FormatarCPFCNPJ(ExtrairCNPJCPFChave(chave));
    auto codigo = [&] {
        int c = 0;
        ConsultarLinhas(
            "select first 1 CODIGO from PESSOAS where CPF_CNPJ = :DOC order by CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("DOC")->SetAsString(documento); },
            [&](db::TIBSQL& q) { c = q.Fields(0)->AsInteger(); }, FBancoDados);
        return c;
    };
    int pessoa = codigo();
    if (pessoa == 0 && CadastrarPessoa) {
        CadastrarPessoa(documento);
        pessoa = codigo();
    }
    TField* p = d.FieldByName("PESSOA");
    if (pessoa > 0) p->SetAsInteger(pessoa);
    else p->Clear();
}

}  // namespace quarv
