/*
 * Creates and edits the rows of RECEITUARIO_AGRONOMICO, one for an item of a sale.
 * GerarReceituario looks for an existing row, proposes the next number, fills the fields from the
 * sale and the registers, shows the registered dialog and then saves or discards. City code, name
 * and UF are kept together by field events that work in both directions, with FEscrevendoCidade
 * and the remembered texts telling the module's own writes from typing. The next number is a
 * stored setting that moves on as a row is confirmed. Free functions at the end wrap the creation
 * for one sale item and the printing.
 */
#include "business/sales/ReceituarioAgronomicoDados.h"

#include <functional>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/CidadesDados.h"

namespace quarv {

using db::TFieldType;

namespace {

// GerarReceituario reads this setting and AntesConfirmar writes it, so both have to use the same
// key.
constexpr const char* ChaveProximoNumero = "receituarioagronomico.proximo_numero";

// The table's own columns, as handed to the update statements. The city names, the UFs and
// QUANTIDADE come from joins in GetSQLPrincipal and therefore stay out of this list, although they
// are fields of the data set.
constexpr const char* Colunas[] = {
    "ID",           "NUMERO",        "DATA",          "NOME_PRODUTOR",     "CPF_PRODUTOR",        "NOME_IMOVEL",
    "LOCALIZACAO_IMOVEL", "CIDADE_IMOVEL", "CULTURA",   "AREA_TOTAL",        "AREA_TRATAR",         "DIAGNOSTICO",
    "PRODUTO",      "DOSAGEM",       "MODO_USO",      "EPOCA_APLICACAO",   "RECOMENDACOES",       "CLASSE_TOXICOLOGICA",
    "CARENCIA",     "TOXIDADE",      "OBSERVACOES",   "NOME_PROFISSIONAL", "CPF_PROFISSIONAL",    "CREA",
    "VISTO_CREA",   "ENDERECO_PROFISSIONAL", "CIDADE_PROFISSIONAL", "CARTEIRA", "PEDIDO_NUMERO", "ITEM"};

// One dialog shared by all instances. Being a static inside a function, it is created on first
// use, so registering works even from another file's static initialisation.
std::function<bool(TDMReceituarioAgronomico&)>& dialogo() {
    static std::function<bool(TDMReceituarioAgronomico&)> d;
    return d;
}

}  // namespace

// A later call replaces the earlier dialog. With an empty function registered, GerarReceituario
// behaves as if the user had cancelled.
void TDMReceituarioAgronomico::RegistrarDialogo(std::function<bool(TDMReceituarioAgronomico&)> Dialogo) {
    dialogo() = std::move(Dialogo);
}

TDMReceituarioAgronomico::TDMReceituarioAgronomico(ui::TComponent* AOwner, db::TIBDatabase* BancoDados,
                                                   bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMReceituarioAgronomico");
    db::TIBDataSet& t = TabelaPrincipal;
    auto campo = [&](const char* nome, TFieldType tipo, int tam, const char* rotulo, int tag = 0,
                     bool obrigatorio = false) { return AdicionarCampo(t, nome, tipo, tam, rotulo, tag, obrigatorio); };
    campo("ID", TFieldType::ftInteger, 0, "ID", 1);
    campo("NUMERO", TFieldType::ftInteger, 0, "Número")->DisplayFormat = "00000";
    campo("DATA", TFieldType::ftDate, 0, "Data");
    campo("NOME_PRODUTOR", TFieldType::ftString, 120, "Nome do Produtor");
    campo("CPF_PRODUTOR", TFieldType::ftString, 18, "CPF");
    campo("NOME_IMOVEL", TFieldType::ftString, 120, "Nome do Imóvel");
    campo("LOCALIZACAO_IMOVEL", TFieldType::ftString, 50, "Localização do Imóvel");
    campo("CIDADE_IMOVEL", TFieldType::ftInteger, 0, "Cidade do Imóvel");
    campo("CULTURA", TFieldType::ftString, 40, "Cultura");
    campo("AREA_TOTAL", TFieldType::ftFloat, 0, "Área Total")->DisplayFormat = ",0.### ha";
    campo("AREA_TRATAR", TFieldType::ftFloat, 0, "Área a Tratar")->DisplayFormat = ",0.### ha";
    campo("DIAGNOSTICO", TFieldType::ftString, 120, "Diagnóstico");
    campo("PRODUTO", TFieldType::ftString, 60, "Produto");
    campo("DOSAGEM", TFieldType::ftString, 120, "Dosagem");
    campo("MODO_USO", TFieldType::ftMemo, 0, "Modo de Uso");
    campo("EPOCA_APLICACAO", TFieldType::ftMemo, 0, "Época de Aplicação");
    campo("RECOMENDACOES", TFieldType::ftMemo, 0, "Recomendações");
    campo("CLASSE_TOXICOLOGICA", TFieldType::ftString, 40, "Classe toxicológica");
    campo("CARENCIA", TFieldType::ftString, 40, "Carência");
    campo("TOXIDADE", TFieldType::ftString, 40, "Toxidade");
    campo("OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    campo("NOME_PROFISSIONAL", TFieldType::ftString, 120, "Nome do Profissional");
    campo("CPF_PROFISSIONAL", TFieldType::ftString, 18, "CPF");
    campo("CREA", TFieldType::ftString, 20, "CREA");
    campo("VISTO_CREA", TFieldType::ftString, 20, "Visto/CREA");
    campo("ENDERECO_PROFISSIONAL", TFieldType::ftString, 50, "Endereço do Profissional");
    campo("CIDADE_PROFISSIONAL", TFieldType::ftInteger, 0, "Cidade do Profissional");
    campo("CARTEIRA", TFieldType::ftString, 20, "Carteira");
    campo("PEDIDO_NUMERO", TFieldType::ftInteger, 0, "Pedido Nº")->DisplayFormat = "0000000";
    campo("ITEM", TFieldType::ftInteger, 0, "Item", 0, true);
    // These fields are filled by joins, not stored in the table. City name and UF can still be
    // typed into: their change events look the city up and set its code.
    campo("NOME_CIDADE_IMOVEL", TFieldType::ftString, 50, "Cidade");
    campo("UF_IMOVEL", TFieldType::ftString, 2, "UF");
    campo("NOME_CIDADE_PROFISSIONAL", TFieldType::ftString, 30, "Cidade");
    campo("UF_PROFISSIONAL", TFieldType::ftString, 2, "UF");
    db::TField* quant = campo("QUANTIDADE", TFieldType::ftFloat, 0, "Quant.");
    quant->DisplayFormat = ",0.####";
    // The quantity belongs to the sale item, so it is only shown here; preencher supplies it for a
    // new row.
    quant->ReadOnly = true;
    // The condition is simply appended, so the main query must keep its RX alias and must not end
    // in a where of its own.
    DefinirSQLAtualizacao(t, "RECEITUARIO_AGRONOMICO", std::vector<std::string>(std::begin(Colunas), std::end(Colunas)),
                          {"ID"}, GetSQLPrincipal() + " where RX.ID = :ID");
    t.GeneratorField.Generator = "GEN_RECEITUARIO_AGRONOMICO_ID";
    t.GeneratorField.Field = "ID";

    t.FieldByName("NUMERO")->OnValidate = [this](db::TField& f) { validarNumero(f); };
    for (const char* c : {"CPF_PRODUTOR", "CPF_PROFISSIONAL"})
        t.FieldByName(c)->OnValidate = [this](db::TField& f) { validarCPF(f); };
    // Code and text feed each other: a new code writes name and UF, and a typed name or UF finds a
    // code. The property's city and the professional's each have their own pair of remembered
    // texts, so the two do not disturb each other.
    t.FieldByName("CIDADE_IMOVEL")->OnValidate = [this](db::TField& f) {
        validarCidade(f, "NOME_CIDADE_IMOVEL", "UF_IMOVEL", FNomeCidadeImovel, FUFImovel);
    };
    t.FieldByName("CIDADE_PROFISSIONAL")->OnValidate = [this](db::TField& f) {
        validarCidade(f, "NOME_CIDADE_PROFISSIONAL", "UF_PROFISSIONAL", FNomeCidadeProfissional, FUFProfissional);
    };
    t.FieldByName("NOME_CIDADE_IMOVEL")->OnChange = [this](db::TField& f) {
        nomeCidadeDigitado(f, "CIDADE_IMOVEL", "CIDADE", FNomeCidadeImovel);
    };
    t.FieldByName("UF_IMOVEL")->OnChange = [this](db::TField& f) {
        nomeCidadeDigitado(f, "CIDADE_IMOVEL", "UF", FUFImovel);
    };
    t.FieldByName("NOME_CIDADE_PROFISSIONAL")->OnChange = [this](db::TField& f) {
        nomeCidadeDigitado(f, "CIDADE_PROFISSIONAL", "CIDADE", FNomeCidadeProfissional);
    };
    t.FieldByName("UF_PROFISSIONAL")->OnChange = [this](db::TField& f) {
        nomeCidadeDigitado(f, "CIDADE_PROFISSIONAL", "UF", FUFProfissional);
    };
    SetDesabilitarLog(true);
}

// The city and item joins are outer ones, so a row still appears without a city, or when its sale
// item cannot be found; the joined fields are then null.
std::string TDMReceituarioAgronomico::GetSQLPrincipal() {
    // A derived table, so that every field is one column by its own name.
    return "select * from (select RA.ID, RA.NUMERO, RA.DATA, RA.NOME_PRODUTOR, RA.CPF_PRODUTOR, RA.NOME_IMOVEL, "
           "RA.LOCALIZACAO_IMOVEL, RA.CIDADE_IMOVEL, RA.CULTURA, RA.AREA_TOTAL, RA.AREA_TRATAR, RA.DIAGNOSTICO, "
           "RA.PRODUTO, RA.DOSAGEM, RA.MODO_USO, RA.EPOCA_APLICACAO, RA.RECOMENDACOES, RA.CLASSE_TOXICOLOGICA, "
           "RA.CARENCIA, RA.TOXIDADE, RA.OBSERVACOES, RA.NOME_PROFISSIONAL, RA.CPF_PROFISSIONAL, RA.CREA, "
           "RA.VISTO_CREA, RA.ENDERECO_PROFISSIONAL, RA.CIDADE_PROFISSIONAL, RA.CARTEIRA, RA.PEDIDO_NUMERO, RA.ITEM, "
           "CI.CIDADE NOME_CIDADE_IMOVEL, CI.UF UF_IMOVEL, CP.CIDADE NOME_CIDADE_PROFISSIONAL, CP.UF UF_PROFISSIONAL, "
           "cast(IT.QUANTVD as double precision) QUANTIDADE "
           "from RECEITUARIO_AGRONOMICO RA "
           "left join CIDADES CI on CI.CODIGO = RA.CIDADE_IMOVEL "
           "left join CIDADES CP on CP.CODIGO = RA.CIDADE_PROFISSIONAL "
           "left join ITVENDA IT on IT.NUMERO = RA.PEDIDO_NUMERO and IT.ITEM = RA.ITEM) RX";
}

void TDMReceituarioAgronomico::AoAlterarBancoDados() {
    TDMCadastro::AoAlterarBancoDados();
    // The city module is created on first need, so there may be none to update yet. One created
    // later takes the current connection by itself.
    if (FCidades && FBancoDados) FCidades->SetBancoDados(FBancoDados);
}

TDMCidades& TDMReceituarioAgronomico::cidades() {
    if (!FCidades) {
        // Owned by this module, which frees it, so callers must not free the reference they get.
        FCidades = ui::New<TDMCidades>(this, FBancoDados, true);
    }
    return *FCidades;
}

void TDMReceituarioAgronomico::AntesConfirmar() {
    // The base class step runs first; if it throws, the setting keeps its value. What is stored
    // follows the number in the row, not the one proposed: a row with 41 stores 42.
    TDMCadastro::AntesConfirmar();
    GravarConfiguracao(ChaveProximoNumero, TipoConfigInteiro,
                       rtl::Variant(TabelaPrincipal.FieldByName("NUMERO")->AsInteger() + 1), FBancoDados);
}

// Returns true only when a new row was saved. False can mean that the item already has one, which
// is left untouched, or that the dialog was cancelled or is not registered.
bool TDMReceituarioAgronomico::GerarReceituario(int Pedido, int Item) {
    if (LocalizarVarios({TPesquisa{"PEDIDO_NUMERO", std::to_string(Pedido)}, TPesquisa{"ITEM", std::to_string(Item)}}))
        return false;
    // The number comes first: a setting that is not a number stops here.
    std::string texto;
    LerConfiguracao(ChaveProximoNumero, "1", false, texto, FBancoDados, TipoConfigInteiro);
    const int numero = rtl::StrToInt(rtl::Trim(texto));
    // The row is opened only after the number was read, so a setting that cannot be converted
    // leaves no half-started insert behind.
    Novo();
    // Assigning the number runs validarNumero. If another row already has it, the warning appears
    // before the dialog opens and the field goes to 0.
    TabelaPrincipal.FieldByName("NUMERO")->SetAsInteger(numero);
    TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(rtl::DateOf(DataHoraServidor(FBancoDados)));
    preencher(Pedido, Item);
    const bool ok = dialogo() && dialogo()(*this);
    if (!ok) {
        // Drops the row just opened together with everything preencher wrote into it.
        Desistir();
        return false;
    }
    return Gravar();
}

// Fills the new row from two queries: the sale item with its client and product, then the
// professional. The row must already be in insert mode, and what is missing in the registers is
// left for the user to complete in the dialog.
void TDMReceituarioAgronomico::preencher(int Pedido, int Item) {
    db::TIBDataSet& t = TabelaPrincipal;
    auto atribuir = [&](const char* c, const rtl::Variant& v) {
        // A null from the query is not written, so the field keeps the value it has.
        if (!v.IsNull()) AtribuirCalculado(*t.FieldByName(c), v);
    };
    // The product must have a row in PRODUTO_AGROTOXICO; without it the query returns nothing and
    // the producer and product fields are not filled. Property and address are outer joins, so a
    // client without them still gets his name in. The address joins street and number as "Rua A,
    // 12", or just "Rua A" without a number.
    ConsultarLinhas(
        "select PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, IM.NOME_PROPRIEDADE, "
        " trim(EN.LOGRADOURO || coalesce(', ' || EN.NUMERO, '')) ENDERECO, IM.AREA_TOTAL, EN.CIDADE, "
        " PR.DESCRICAO NOME_PRODUTO, IT.QUANTVD, AG.MODO_USO, AG.EPOCA_APLICACAO, AG.RECOMENDACOES, "
        " AG.CLASSE_TOXICOLOGICA, AG.CARENCIA, AG.TOXIDADE, PR.OBSERVACOES\n"
        "from ITVENDA IT\n"
        "join VENDAS VD on VD.NUMERO = IT.NUMERO\n"
        "join PRODUTOS PR on PR.CODIGO = IT.PRODUTO\n"
        "join PRODUTO_AGROTOXICO AG on AG.CODIGO = PR.CODIGO\n"
        "join CLIENTES CL on CL.CODIGO = VD.CLIENTE\n"
        "join PESSOAS PE on PE.CODIGO = CL.CODIGO\n"
        "left join IMOVEL IM on IM.ID = CL.IMOVEL_ID\n"
        "left join ENDERECOS EN on EN.ID = IM.ENDERECO\n"
        "where IT.NUMERO = :NUMERO and IT.ITEM = :ITEM",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMERO")->SetAsInteger(Pedido);
            q.ParamByName("ITEM")->SetAsInteger(Item);
        },
        [&](db::TIBSQL& q) {
            auto v = [&](const char* c) { return q.FieldByName(c)->AsVariant(); };
            atribuir("NOME_PRODUTOR", v("NOME_RAZAOSOCIAL"));
            // A blank document is skipped, so the formatter only gets text with something in it.
            if (!q.FieldByName("CPF_CNPJ")->IsNull() && !rtl::Trim(q.FieldByName("CPF_CNPJ")->AsString()).empty())
                atribuir("CPF_PRODUTOR", rtl::Variant(FormatarCPFCNPJ(q.FieldByName("CPF_CNPJ")->AsString())));
            atribuir("NOME_IMOVEL", v("NOME_PROPRIEDADE"));
            atribuir("LOCALIZACAO_IMOVEL", v("ENDERECO"));
            t.FieldByName("AREA_TOTAL")->SetAsFloat(q.FieldByName("AREA_TOTAL")->AsFloat());
            // Only a positive code is assigned, because validarCidade throws for one that is not
            // in CIDADES. The plain assignment is deliberate in its effect: its validation fills
            // in the city's name and UF.
            if (q.FieldByName("CIDADE")->AsInteger() > 0)
                t.FieldByName("CIDADE_IMOVEL")->SetAsInteger(q.FieldByName("CIDADE")->AsInteger());
            // Cut to 60 characters, the size of the PRODUTO field.
            atribuir("PRODUTO", rtl::Variant(rtl::Copy(q.FieldByName("NOME_PRODUTO")->AsString(), 1, 60)));
            atribuir("QUANTIDADE", v("QUANTVD"));
            for (const char* c : {"MODO_USO", "EPOCA_APLICACAO", "RECOMENDACOES", "CLASSE_TOXICOLOGICA", "CARENCIA",
                                  "TOXIDADE", "OBSERVACOES"})
                atribuir(c, v(c));
        },
        FBancoDados);
    // Several agronomists may match, but only the first row returned is used; without this flag
    // each further one would overwrite it. Address and city are inner joins here, so an agronomist
    // lacking either is not found.
    bool primeiro = true;
    ConsultarLinhas(
        "select PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, AG.CREA, AG.VISTO_CREA, AG.CARTEIRA,\n"
        " trim(EN.LOGRADOURO || coalesce(', ' || EN.NUMERO, '')) ENDERECO, EN.CIDADE\n"
        "from AGRONOMO AG\n"
        "join PESSOAS PE on PE.CODIGO = AG.CODIGO\n"
        "join ENDERECOS EN on EN.ID = PE.ENDERECO\n"
        "join CIDADES CI on CI.CODIGO = EN.CIDADE\n"
        "where AG.EMPRESA = 1",
        {},
        [&](db::TIBSQL& q) {
            if (!primeiro) return;
            primeiro = false;
            auto v = [&](const char* c) { return q.FieldByName(c)->AsVariant(); };
            atribuir("NOME_PROFISSIONAL", v("NOME_RAZAOSOCIAL"));
            if (!rtl::Trim(q.FieldByName("CPF_CNPJ")->AsString()).empty())
                atribuir("CPF_PROFISSIONAL", rtl::Variant(FormatarCPFCNPJ(q.FieldByName("CPF_CNPJ")->AsString())));
            for (const char* c : {"CREA", "VISTO_CREA", "CARTEIRA"}) atribuir(c, v(c));
            atribuir("ENDERECO_PROFISSIONAL", rtl::Variant(rtl::Copy(q.FieldByName("ENDERECO")->AsString(), 1, 50)));
            if (q.FieldByName("CIDADE")->AsInteger() > 0)
                t.FieldByName("CIDADE_PROFISSIONAL")->SetAsInteger(q.FieldByName("CIDADE")->AsInteger());
        },
        FBancoDados);
    // This pair ties the row to its sale item. It is what GerarReceituario searches for and what
    // the main query uses to fetch the quantity.
    t.FieldByName("PEDIDO_NUMERO")->SetAsInteger(Pedido);
    t.FieldByName("ITEM")->SetAsInteger(Item);
}

// Refuses a number held by another row, with a warning and not an exception, so the user can go on
// editing. The row's own ID is excluded, so keeping its number is no clash.
void TDMReceituarioAgronomico::validarNumero(db::TField& f) {
    // Zero means no number yet. It has to pass, since the refusal below writes 0 into this same
    // field.
    if (f.IsNull() || f.AsInteger() == 0) return;
    bool usado = false;
    ConsultarLinhas("select first 1 ID from RECEITUARIO_AGRONOMICO where NUMERO = :NUMERO and ID <> :ID",
                    [&](db::TIBSQL& q) {
                        q.ParamByName("NUMERO")->SetAsInteger(f.AsInteger());
                        q.ParamByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
                    },
                    [&](db::TIBSQL&) { usado = true; }, FBancoDados);
    if (!usado) return;
    ui::MessageDlg(rtl::Format("Receituário nº %5.5d já está lançado.", {f.AsInteger()}), ui::mtWarning, ui::mbOK);
    AtribuirCalculado(f, rtl::Variant(0));
}

// An empty value is accepted. Despite the message, a CNPJ passes as well, and the field's 18
// characters are just enough for a formatted one.
void TDMReceituarioAgronomico::validarCPF(db::TField& f) {
    const std::string texto = rtl::Trim(f.AsString());
    if (texto.empty()) return;
    if (!CPFCNPJValido(texto)) throw rtl::Exception("CPF inválido");
    const std::string formatado = FormatarCPFCNPJ(texto);
    // Writes only when the text differs, so a value that is already formatted is not assigned
    // again from within its own validation.
    if (formatado != f.AsString()) AtribuirCalculado(f, rtl::Variant(formatado));
}

// Turns a city code into its name and UF. An empty code is valid and clears both texts; an unknown
// one throws before anything is changed, so the remembered texts still belong to the previous
// city.
void TDMReceituarioAgronomico::validarCidade(db::TField& f, const char* nome, const char* uf,
                                             std::string& nomeLembrado, std::string& ufLembrada) {
    std::string cidade, estado;
    bool achou = f.IsNull();
    if (!f.IsNull())
        ConsultarLinhas("select CIDADE, UF from CIDADES where CODIGO = :CODIGO",
                        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                        [&](db::TIBSQL& q) {
                            achou = true;
                            cidade = q.Fields(0)->AsString();
                            estado = q.Fields(1)->AsString();
                        },
                        FBancoDados);
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {std::string("Cidade"), f.AsString()}));
    // Remembered before the fields are written, as nomeCidadeDigitado compares against these texts
    // and restores them.
    nomeLembrado = cidade;
    ufLembrada = estado;
    // Marks the two writes below as the module's own; otherwise their change events could start a
    // city search. The flag is also lowered on an exception, or later typing would be ignored.
    FEscrevendoCidade = true;
    try {
        AtribuirCalculado(*TabelaPrincipal.FieldByName(nome), rtl::Variant(cidade));
        AtribuirCalculado(*TabelaPrincipal.FieldByName(uf), rtl::Variant(estado));
    } catch (...) {
        FEscrevendoCidade = false;
        throw;
    }
    FEscrevendoCidade = false;
}

// Treats the text as a search. A match sets the code, whose validation writes the register's name
// and UF; no match puts the remembered text back. Emptying the name therefore does not remove the
// city: with "UBERABA" remembered, it returns.
void TDMReceituarioAgronomico::nomeCidadeDigitado(db::TField& f, const char* codigo, const char* colunaBusca,
                                                  const std::string& lembrado) {
    if (FEscrevendoCidade || f.AsString() == lembrado) return;
    const std::string digitado = f.AsString();
    TDMCidades& c = cidades();
    if (!digitado.empty() && c.Localizar(colunaBusca, digitado, 2, true) && ModuloTemRegistro(&c)) {
        TabelaPrincipal.FieldByName(codigo)->SetAsInteger(c.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        return;
    }
    // Putting the old text back changes the field again, so the flag keeps this from being taken
    // for another entry.
    FEscrevendoCidade = true;
    try {
        AtribuirCalculado(f, rtl::Variant(lembrado));
    } catch (...) {
        FEscrevendoCidade = false;
        throw;
    }
    FEscrevendoCidade = false;
}

// The module has no owner, so it is freed here on both paths and the exception is passed on. The
// result is dropped: a cancelled dialog and an item that already has its row look the same to the
// caller.
void GerarReceituarioDaVenda(int Numero, int Item, db::TIBDatabase* bd) {
    auto* dm = ui::New<TDMReceituarioAgronomico>(nullptr, bd);
    try {
        dm->GerarReceituario(Numero, Item);
    } catch (...) {
        ui::Free(dm);
        throw;
    }
    ui::Free(dm);
}

void ImprimirReceituarios(int Numero, bool Visualizar) {
    TParametroArray par;
    AdicionarParametro(par, "NUMERO", rtl::Variant(Numero));
    DMRelatorio().Executar("ReceituarioAgro", par, Visualizar, 1, false, TZoomRelatorio::PaginaInteira);
}

// Does nothing unless the row is being edited, and a cancelled search leaves the city as it was.
// Tipo 1 is the property's city and any other value the professional's. Only the code is set here;
// its validation brings name and UF.
void TDMReceituarioAgronomico::PesquisarCidade(int Tipo) {
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    TDMCidades& c = cidades();
    if (!c.Pesquisar() || !ModuloTemRegistro(&c)) return;
    TabelaPrincipal.FieldByName(Tipo == 1 ? "CIDADE_IMOVEL" : "CIDADE_PROFISSIONAL")
        ->SetAsInteger(c.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

}  // namespace quarv
