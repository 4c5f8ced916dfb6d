/*
 * Reads carriers by joining TRANSPORTADORES to the person, address and city, and keeps two
 * dependent sets, vehicles and drivers, on the current carrier. The constructor declares the
 * fields and the two dependent queries, and GetSQLPrincipal builds the main one. A scroll of the
 * main table reopens both sets through AbrirVeiculosMotoristas, with ACAO = 1 in the rows read.
 * MarcarTodos, DesmarcarTodos and SelecionarVeiculoMotorista then work on those open rows, so
 * reopening a set loses the ticks changed since it was read.
 */
#include "registers/TransportadoresDados.h"

#include "common/FuncoesSQL.h"
#include "framework/CadastrosBasicos.h"
#include "framework/InterfacesPessoas.h"
#include "platform/rtl/Format.h"

namespace quarv {

using db::TField;
using db::TFieldType;

namespace {

// The stored code is the index into its list, so the order of the names is part of the data's
// meaning. TIPO_RODADO 3 gives "Cavalo mecânico"; 7, a negative code or another column name gives
// null. A name added to a list also needs the bound in its test raised, or it is never reached.
const char* nomeCodigoVeiculo(const std::string& campo, int v) {
    static const char* tipos[] = {"Tração", "Reboque"};
    static const char* rodados[] = {"Não aplicável", "Truck", "Toco", "Cavalo mecânico", "VAN", "Utilitário", "Outros"};
    static const char* carrocerias[] = {"Não aplicável", "Aberta", "Fechada", "Graneleira", "Porta container", "Sider"};
    if (campo == "TIPO_VEICULO" && v >= 0 && v < 2) return tipos[v];
    if (campo == "TIPO_RODADO" && v >= 0 && v < 7) return rodados[v];
    if (campo == "TIPO_CARROCERIA" && v >= 0 && v < 6) return carrocerias[v];
    return nullptr;
}

// The tick of a row: the "X" column.
void campoAcao(db::TDataSet& d) {
    // ACAO is no column of the tables: the queries below supply it as the literal 1, and its field
    // exists so that the tick can be edited like any other value.
    TField* f = AdicionarCampo(d, "ACAO", TFieldType::ftInteger, 0, "X");
    // Only the display text becomes "X" or blank. When exibir is false the plain number is
    // returned, so an editor gets the value and not the mark.
    f->OnGetText = [](TField& c, std::string& t, bool exibir) {
        t = !exibir ? c.AsString() : (c.AsInteger() == 1 ? "X" : "");
    };
}

}  // namespace

std::string TextoCodigoVeiculo(const std::string& Campo, const TField& Valor) {
    // Null is answered before the value is read as a number, because 0 is a real code in these
    // lists and an empty field must not show as one.
    if (Valor.IsNull()) return {};
    const int v = Valor.AsInteger();
    const char* nome = nomeCodigoVeiculo(Campo, v);
    // TIPO_VEICULO 1 gives "1-Reboque"; an unlisted 5 gives "5", so an unexpected code stays
    // visible instead of vanishing.
    return nome ? rtl::Format("%d-%s", {v, std::string(nome)}) : std::to_string(v);
}

TDMTransportadores::TDMTransportadores(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMTransportadores");
    TField* f = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1, true);
    // The prefixes in Origin are the table aliases of GetSQLPrincipal (PE, EN, CI, TP). An alias
    // changed in that query has to be changed in these lines as well.
    f->Origin = "PE.CODIGO";
    f->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome / Razão Social")->Origin =
        "PE.NOME_RAZAOSOCIAL";
    AdicionarCampo(TabelaPrincipal, "APELIDO_FANTASIA", TFieldType::ftString, 60, "Apelido / Fantasia")->Origin =
        "PE.APELIDO_FANTASIA";
    AdicionarCampo(TabelaPrincipal, "CPF_CNPJ", TFieldType::ftString, 18, "CPF / CNPJ")->Origin = "PE.CPF_CNPJ";
    AdicionarCampo(TabelaPrincipal, "RG_IE", TFieldType::ftString, 20, "IE")->Origin = "PE.RG_IE";
    f = AdicionarCampo(TabelaPrincipal, "ENDERECO", TFieldType::ftString, 140, "Endereço");
    f->Origin = "EN.ENDERECO";
    f->ReadOnly = true;
    AdicionarCampo(TabelaPrincipal, "BAIRRO", TFieldType::ftString, 60, "Bairro")->Origin = "EN.BAIRRO";
    AdicionarCampo(TabelaPrincipal, "CEP", TFieldType::ftFixedChar, 10, "CEP")->Origin = "EN.CEP";
    AdicionarCampo(TabelaPrincipal, "CIDADE", TFieldType::ftString, 50, "Cidade")->Origin = "CI.CIDADE";
    AdicionarCampo(TabelaPrincipal, "UF", TFieldType::ftFixedChar, 2, "UF")->Origin = "CI.UF";
    AdicionarCampo(TabelaPrincipal, "RNTRC", TFieldType::ftString, 20, "RNTRC")->Origin = "TP.RNTRC";
    AdicionarCampo(TabelaPrincipal, "ROTA", TFieldType::ftString, 40, "Rota")->Origin = "TP.ROTA";
    AdicionarCampo(TabelaPrincipal, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações")->Origin = "PE.OBSERVACOES";
    TabelaPrincipal.GeneratorField.Generator = "GEN_TRANSPORTADORES_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";

    AdicionarCampo(TabelaDetalhe, "CODIGO", TFieldType::ftInteger, 0, "Transportador", 1);
    campoAcao(TabelaDetalhe);
    AdicionarCampo(TabelaDetalhe, "RENAVAM", TFieldType::ftString, 11, "RENAVAM", 1);
    // The mask requires six letters or digits and accepts one more digit; the final 0 keeps mask
    // literals out of the stored text.
    AdicionarCampo(TabelaDetalhe, "PLACA", TFieldType::ftFixedChar, 8, "Placa", 0, true)->EditMask = "AAAAAA9;0";
    AdicionarCampo(TabelaDetalhe, "TARA", TFieldType::ftInteger, 0, "Tara")->DisplayFormat = ",0.0";
    AdicionarCampo(TabelaDetalhe, "CAPACIDADE_KG", TFieldType::ftInteger, 0, "Capacidade (kg)")->DisplayFormat =
        ",0.000";
    AdicionarCampo(TabelaDetalhe, "CAPACIDADE_M3", TFieldType::ftInteger, 0, "Capacidade (m³)")->DisplayFormat =
        ",0.000";
    AdicionarCampo(TabelaDetalhe, "PROPRIEDADE", TFieldType::ftInteger, 0, "Propriedade");
    for (const char* c : {"TIPO_VEICULO", "TIPO_RODADO", "TIPO_CARROCERIA"}) {
        // The names are compared as std::string so that the text is compared and not the pointers.
        f = AdicionarCampo(TabelaDetalhe, c,
                           TFieldType::ftInteger, 0,
                           c == std::string("TIPO_VEICULO") ? "Tipo de veículo"
                           : c == std::string("TIPO_RODADO") ? "Tipo de rodado"
                                                             : "Tipo de carroceria");
        // Each handler captures its own copy of the column name, since it runs long after this
        // loop has moved on. That name selects the list in nomeCodigoVeiculo, while an editor
        // still receives the bare number.
        const std::string campo = c;
        f->OnGetText = [campo](TField& v, std::string& t, bool exibir) {
            t = exibir ? TextoCodigoVeiculo(campo, v) : v.AsString();
        };
    }
    AdicionarCampo(TabelaDetalhe, "UF", TFieldType::ftFixedChar, 2, "UF");
    AdicionarCampo(TabelaDetalhe, "CPFCNPJ_PROPRIETARIO", TFieldType::ftString, 18, "CPF/CNPJ do proprietário");
    AdicionarCampo(TabelaDetalhe, "RNTRC_PROPRIETARIO", TFieldType::ftString, 20, "RNTRC do proprietário");
    AdicionarCampo(TabelaDetalhe, "NOME_PROPRIETARIO", TFieldType::ftString, 120, "Nome do proprietário");
    AdicionarCampo(TabelaDetalhe, "IE_PROPRIETARIO", TFieldType::ftString, 20, "IE do proprietário");
    AdicionarCampo(TabelaDetalhe, "UF_PROPRIETARIO", TFieldType::ftFixedChar, 2, "UF do proprietário");
    AdicionarCampo(TabelaDetalhe, "TIPO_PROPRIEDADE", TFieldType::ftInteger, 0, "Tipo de propriedade");
    // The literal 1 makes vehicles arrive ticked. The order puts type 0 (Tração) before type 1
    // (Reboque), then sorts by plate. The CODIGO parameter is filled by AbrirVeiculosMotoristas
    // before opening.
    TabelaDetalhe.SelectSQL().SetText(
        "select 1 ACAO, CODIGO, RENAVAM, PLACA, TARA, CAPACIDADE_KG, CAPACIDADE_M3, PROPRIEDADE, TIPO_VEICULO, "
        "TIPO_RODADO, TIPO_CARROCERIA, UF, CPFCNPJ_PROPRIETARIO, RNTRC_PROPRIETARIO, NOME_PROPRIETARIO, "
        "IE_PROPRIETARIO, UF_PROPRIETARIO, TIPO_PROPRIEDADE from TRANSPORTADORES_VEICULOS where CODIGO = :CODIGO "
        "order by TIPO_VEICULO, PLACA");

    dstMotoristas.Name = "dstMotoristas";
    // The drivers' set belongs to this class and not to the base, so its transaction is set here
    // and again when the database changes.
    dstMotoristas.SetTransaction(&TRLocal);
    // With cached updates a Post stays in memory, which lets the ticks be posted without an update
    // statement for the ACAO column.
    dstMotoristas.SetCachedUpdates(true);
    AdicionarCampo(dstMotoristas, "CODIGO", TFieldType::ftInteger, 0, "Transportador", 1);
    campoAcao(dstMotoristas);
    AdicionarCampo(dstMotoristas, "CPF", TFieldType::ftString, 14, "CPF", 1, true);
    AdicionarCampo(dstMotoristas, "NOME", TFieldType::ftString, 120, "Nome");
    dstMotoristas.SelectSQL().SetText(
        "select 1 ACAO, CODIGO, CPF, NOME from TRANSPORTADORES_MOTORISTAS where CODIGO = :CODIGO order by NOME");
}

// The joins are inner ones: a carrier whose person, address or city row is missing does not appear
// in the list.
std::string TDMTransportadores::GetSQLPrincipal() {
    std::string sql =
        "select PE.CODIGO\n, PE.NOME_RAZAOSOCIAL\n, PE.APELIDO_FANTASIA\n, PE.CPF_CNPJ\n, PE.RG_IE\n, EN.ENDERECO\n"
        ", EN.BAIRRO\n, EN.CEP\n, CI.CIDADE\n, CI.UF\n, TP.RNTRC\n, TP.ROTA\n, PE.OBSERVACOES\nfrom TRANSPORTADORES TP\n"
        "inner join PESSOAS PE on (PE.CODIGO = TP.CODIGO)\ninner join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)";
    // The condition is added only when FMostrarInativos is false; it is true by default.
    // SetMostrarInativos just stores the flag, so a change shows once this SQL is built again and
    // the table reopened.
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, rtl::Format("PE.SITUACAO = %d", {0}));
    return sql;
}

void TDMTransportadores::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // The base call does not know the drivers' set, so it is moved here. It is closed first, since
    // a dataset cannot change its database while open, and it stays closed until
    // AbrirVeiculosMotoristas runs again.
    if (dstMotoristas.Active()) dstMotoristas.Close();
    dstMotoristas.SetDatabase(FBancoDados);
    dstMotoristas.SetTransaction(&TRLocal);
}

void TDMTransportadores::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // Reopening during a save would throw away the user's ticks. In internal mode scrolling opens
    // nothing either; SelecionarVeiculoMotorista then opens the sets when they are needed.
    if (FGravando || FModoInterno) return;
    AbrirVeiculosMotoristas();
}

void TDMTransportadores::AbrirVeiculosMotoristas() {
    // Without a current carrier the code is 0, and both sets are still opened with it, so that
    // later calls find them active.
    const int codigo = TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()
                           ? TabelaPrincipal.FieldByName("CODIGO")->AsInteger()
                           : 0;
    for (db::TIBDataSet* d : {&TabelaDetalhe, &dstMotoristas}) {
        // A new parameter value takes effect only when the query is opened, hence close, set, open
        // in this order. Closing also discards the ticks made so far.
        d->Close();
        d->ParamByName("CODIGO")->SetAsInteger(codigo);
        d->Open();
    }
}

namespace {

// Sets or clears the tick in the whole set and returns to the row the user was on. A closed or
// empty set is left alone, as there is no row to bookmark or edit.
void marcar(db::TDataSet& d, bool ligado) {
    if (!d.Active() || d.IsEmpty()) return;
    const db::TBookmark atual = d.GetBookmark();
    // Without this the linked grids would follow the loop row by row. EnableControls comes after
    // the return to the bookmark, so they redraw once, at the old place.
    d.DisableControls();
    for (d.First(); !d.Eof(); d.Next()) {
        const int v = d.FieldByName("ACAO")->AsInteger();
        // Rows already in the wanted state are skipped: ticking a set with ACAO 1, 0, 1 edits only
        // the middle row. When clearing, any value other than 0 counts as ticked.
        if (ligado ? v == 0 : v != 0) {
            d.Edit();
            d.FieldByName("ACAO")->SetAsInteger(ligado ? 1 : 0);
            d.Post();
        }
    }
    if (d.BookmarkValid(atual)) d.GotoBookmark(atual);
    d.EnableControls();
}

}  // namespace

void TDMTransportadores::MarcarTodos(db::TDataSet& DataSet) { marcar(DataSet, true); }
void TDMTransportadores::DesmarcarTodos(db::TDataSet& DataSet) { marcar(DataSet, false); }

bool TDMTransportadores::SelecionarVeiculoMotorista(int A, int B, int C, int D, bool ComMotoristas) {
    // The parameter still holds the code the vehicles were last opened for. If it equals the
    // current carrier's code (0 when there is none) the sets are kept, and with them the ticks
    // already made; otherwise both are read again.
    if (!TabelaDetalhe.Active() || TabelaDetalhe.ParamByName("CODIGO")->AsInteger() !=
                                       (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()
                                            ? TabelaPrincipal.FieldByName("CODIGO")->AsInteger()
                                            : 0))
        AbrirVeiculosMotoristas();
    // RecordCount counts only the rows fetched so far, so the fetch must come before the test
    // below or a long list could look like a single row.
    TabelaDetalhe.FetchAll();
    if (ComMotoristas) dstMotoristas.FetchAll();
    // One vehicle and three drivers: with ComMotoristas false this returns true at once, with it
    // true the dialog opens. Two vehicles open the dialog in either case.
    if (TabelaDetalhe.RecordCount() <= 1 && (!ComMotoristas || dstMotoristas.RecordCount() < 2)) return true;
    return JanelasPessoas().SelecionarVeiculosMotorista(*this, ComMotoristas, A, B, C, D);
}

}  // namespace quarv
