/*
 * Implements the register of user groups. One table of permissions drives the fields, the select,
 * the written columns and the defaults of a new group, so these cannot drift apart. Moving to a
 * group, or starting a new one, reopens its members and accounts by the group's code. Field
 * validators check typed codes with short queries run through NaTransacaoPropria, and fill in the
 * descriptive columns beside them.
 */
#include "registers/GruposDados.h"

#include <iterator>

#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "registers/FuncionariosDados.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;

// Coluna is spliced into the SQL as it stands, so it must be the exact name of a GRUPOS column,
// and that column must exist before an entry is added here. The order of the entries is the order
// of the fields and of the selected columns. The list is built once, on the first call.
const std::vector<TPermissaoGrupo>& PermissoesGrupo() {
    static const std::vector<TPermissaoGrupo> p = {
        {"ALTERACLI", "Alterar pessoa - Nível:", true,
         "Nível 1 - Permite alteração do cadastro\n"
         "Nível 2 - Permite alteração do cadastro e alteração da situação do cliente"},
        {"EXCLUICLI", "Excluir pessoa", false},
        {"ALTERAPADCLI", "Alterar padrões do cliente", false},
        {"ALTERAOPCOESCLI", "Alterar opções do cliente", false},
        {"VERHISTOCLI", "Visualizar histórico do cliente", false},
        {"VISUALIZAR_HISTORICO_FINANCEIRO", "Visualizar histórico financeiro", false},
        {"ALTERAPRO", "Alterar produto - Nível:", true,
         "Nível 1 - Permite alteração parcial do cadastro\nNível 2 - Permite alteração completa do cadastro"},
        {"EXCLUIPRO", "Excluir produto", false},
        {"VERPCUSTO", "Ver preço de custo do produto", false},
        {"VERCOLECAO", "Ver coleção do produto", false},
        {"ALTERAPROMOCAO", "Alterar promoção", false},
        {"ALTERAENT", "Alterar entrada/compra", false},
        {"EXCLUIENT", "Excluir entrada/compra", false},
        {"ALTERAPED", "Alterar pedido/venda", false},
        {"EXCLUIPED", "Excluir pedido/venda/O.S.", false},
        {"ALTERAOS", "Alterar O.S.     - Nível:", true,
         "Nível 1 - Permite alteração da O.S. mas bloqueia remoção de ítens\n"
         "Nível 2 - Permite a alteração da O.S. com remoção de ítens"},
        {"ALTERAR_ORCAMENTO_PREVENDA", "Alterar orçamento/pré-venda", false},
        {"DIMINUIPRECO", "Diminuir preço no pedido/venda", false},
        {"USAR_OUTROS_PRECOS", "Usar outros preços", false},
        {"LIBERAVENDA", "Liberar venda a prazo", false},
        {"LIBERASEST", "Liberar venda sem estoque", false},
        {"LIBERAR_OS", "Liberar O.S.", false},
        {"ALTERACOM", "Alterar comissão na venda", false},
        {"EXCLUILOTEPED", "Excluir lote de pedidos", false},
        {"CONSULTAR_FUNCIONARIOS", "Consultar outros vendedores", false},
        {"CONSULTAR_CLIENTES", "Consultar outros clientes", false},
        {"ALTERAREC", "Alterar conta a receber", false},
        {"EXCLUIREC", "Excluir conta a receber", false},
        {"QTDATAANT", "Quitar com data anterior", false},
        {"ALTERAJUROSDESCREC", "Alterar juros/desconto", false},
        {"MANTEMCAIXA", "Alterar/excluir/reabrir caixa", false},
        {"CONSULTAR_RESPONSAVEIS", "Consultar outros responsáveis", false},
        {"LIBERAR_PAGAMENTO", "Liberar pagamento", false},
        {"ESTORNAR_COBRANCA_PIX", "Estornar/confirmar cobrança PIX", false},
        {"PDV_RELATORIOS_FISCAIS", "Relatórios fiscais", false},
        {"PDV_LANCAMENTO_CAIXA", "Lançamento em caixa", false},
        {"PDV_VALE_TROCO", "Vale-troco", false},
        {"PDV_MANUTENCAO", "Manutenção", false},
        {"PDV_EMITIR_2VIA", "Emitir 2ª via cupom", false},
    };
    return p;
}

std::string ListaGrupos(db::TIBDatabase* bd) {
    return NaTransacaoPropria(bd, [](db::TIBSQL& q) {
        q.SQL().SetText("select CODIGO from GRUPOS");
        q.ExecQuery();
        std::string letras;
        for (; !q.Eof(); q.Next()) {
            // One letter per group: codes A, C and 1 give "AC1" if the server returns them in that
            // order. Blank codes are skipped, because there is no first character to take.
            const std::string c = q.Fields(0)->AsString();
            if (!c.empty()) letras += c[0];
        }
        return letras;
    });
}

std::string DescricaoGrupo(char letra, db::TIBDatabase* bd) {
    // The parameter is set as text, so the character is wrapped in a terminated string: 'A'
    // becomes "A".
    const char codigo[2] = {letra, '\0'};
    return NaTransacaoPropria(bd, [&codigo](db::TIBSQL& q) {
        q.SQL().SetText("select DESCRICAO from GRUPOS where CODIGO = :CODIGO");
        q.ParamByName("CODIGO")->SetAsString(codigo);
        q.ExecQuery();
        return q.Eof() ? std::string() : q.Fields(0)->AsString();
    });
}

namespace {

// The columns written back to GRUPOS. Each must also have a field in the constructor and a place
// in GetSQLPrincipal, so a new column outside the permission table has to be added in all three.
std::vector<std::string> ColunasGrupo() {
    std::vector<std::string> c = {"CODIGO", "DESCRICAO"};
    for (const auto& p : PermissoesGrupo()) c.push_back(p.Coluna);
    c.push_back("LIMITE");
    c.push_back("LIMDESCVENDA");
    c.push_back("TIPO_SAIDA_HABILITADO");
    return c;
}

}  // namespace

// Declares the fields, statements and handlers of the three datasets; no row is read here. The
// employees module does not exist yet, since DataModuleCreate makes it, so handlers that need it
// test the pointer first.
TDMGrupos::TDMGrupos(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMGrupos");
    db::TIBDataSet& t = TabelaPrincipal;
    db::TField* codigo = AdicionarCampo(t, "CODIGO", TFieldType::ftString, 1, "Código", 1, true);
    // The mask takes one letter or digit and raises it to upper case as it is typed. BeforePost
    // does so again for codes set by the program, which do not pass through the mask.
    codigo->EditMask = ">A;0;_";
    codigo->OnValidate = [this](db::TField& f) { validarCodigo(f); };
    AdicionarCampo(t, "DESCRICAO", TFieldType::ftString, 40, "Descrição", 0, true);
    for (const auto& p : PermissoesGrupo()) {
        db::TField* f = AdicionarCampo(t, p.Coluna, TFieldType::ftInteger, 0, rtl::Trim(p.Rotulo));
        if (p.Nivel)
            // A level is 0, 1 or 2.
            f->OnChange = [](db::TField& campo) {
                // Null stays null; otherwise 5 becomes 2 and -1 becomes 0. If writing the
                // corrected value runs this handler again, the second pass finds it in range and
                // changes nothing.
                if (campo.IsNull()) return;
                const int v = campo.AsInteger();
                if (v < 0) campo.SetAsInteger(0);
                else if (v > 2) campo.SetAsInteger(2);
            };
    }
    AdicionarCampo(t, "LIMITE", TFieldType::ftBCD, 3, "Limite")->DisplayFormat = "##0.##%";
    AdicionarCampo(t, "LIMDESCVENDA", TFieldType::ftBCD, 3, "Limite de desconto")->DisplayFormat = "##0.##%";
    AdicionarCampo(t, "TIPO_SAIDA_HABILITADO", TFieldType::ftString, 10, "Tipos de saída");
    // Called from a constructor, the virtual GetSQLPrincipal resolves to this class's version even
    // for an object of a derived class. The appended condition relies on the alias gr used there.
    DefinirSQLAtualizacao(t, "GRUPOS", ColunasGrupo(), {"CODIGO"}, GetSQLPrincipal() + "\nwhere gr.CODIGO = :CODIGO");
    t.BeforePost = [](db::TDataSet& ds) {
        db::TField* c = ds.FieldByName("CODIGO");
        c->SetAsString(rtl::UpperCase(c->AsString()));
        // Stored as '' when none is chosen.
        db::TField* tipos = ds.FieldByName("TIPO_SAIDA_HABILITADO");
        if (tipos->IsNull()) tipos->SetAsString("");
    };

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "GRUPO", TFieldType::ftString, 1, "Grupo", 1);
    AdicionarCampo(d, "FUNCIONARIO", TFieldType::ftInteger, 0, "Funcionário", 1, true)->OnValidate =
        [this](db::TField& f) { validarMembro(f); };
    d.FieldByName("FUNCIONARIO")->DisplayFormat = "00000";
    AdicionarCampo(d, "NOME", TFieldType::ftString, 120, "Nome")->OnValidate = [this](db::TField& f) {
        // A typed name opens the employees' search on it.
        if (FEscrevendoNome || !FDMFuncionarios || rtl::Trim(f.AsString()).empty()) return;
        // When an employee is found, setting FUNCIONARIO runs validarMembro, which replaces the
        // typed text with the full registered name.
        if (FDMFuncionarios->Localizar("NOME_RAZAOSOCIAL", f.AsString(), 2, true) && ModuloTemRegistro(FDMFuncionarios))
            TabelaDetalhe.FieldByName("FUNCIONARIO")
                ->SetAsInteger(FDMFuncionarios->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
    // The parameter is called CODIGO but receives the group's code, from abrirDetalhes. The left
    // join keeps a member in the list even when no PESSOAS row matches.
    d.SelectSQL().SetText(
        "select fg.GRUPO\n, fg.FUNCIONARIO\n, pe.NOME_RAZAOSOCIAL NOME\nfrom FUNCIONARIO_GRUPO fg\n"
        "left join PESSOAS pe on (pe.CODIGO = fg.FUNCIONARIO)\nwhere fg.GRUPO = :CODIGO");
    // NOME is left out of the written columns because it belongs to PESSOAS.
    DefinirSQLAtualizacao(d, "FUNCIONARIO_GRUPO", {"FUNCIONARIO", "GRUPO"}, {"FUNCIONARIO", "GRUPO"},
                          "select fg.GRUPO, fg.FUNCIONARIO, pe.NOME_RAZAOSOCIAL NOME from FUNCIONARIO_GRUPO fg "
                          "left join PESSOAS pe on (pe.CODIGO = fg.FUNCIONARIO) "
                          "where fg.FUNCIONARIO = :FUNCIONARIO and fg.GRUPO = :GRUPO");
    d.BeforePost = [this](db::TDataSet& ds) {
        // Taken again at posting, since the code of a new group may have been typed or changed
        // after the member row was started. The upper case matches what the group's own BeforePost
        // stores.
        ds.FieldByName("GRUPO")->SetAsString(rtl::UpperCase(TabelaPrincipal.FieldByName("CODIGO")->AsString()));
    };

    db::TIBDataSet& c = dstContaGrupo;
    c.Name = "dstContaGrupo";
    c.SetTransaction(&TRLocal);
    // Posted account rows stay in memory until the updates are applied, so they can be written
    // together with the group.
    c.SetCachedUpdates(true);
    AdicionarCampo(c, "GRUPO", TFieldType::ftString, 1, "Grupo", 1);
    db::TField* conta = AdicionarCampo(c, "CONTA", TFieldType::ftInteger, 0, "Conta", 1, true);
    conta->OnValidate = [this](db::TField& f) { validarConta(f); };
    conta->OnGetText = [](db::TField& f, std::string& texto, bool) {
        // Account 12 is shown as "00012", and the cash desk's as a dash. Only the displayed text
        // changes; the field keeps its number.
        if (f.IsNull()) texto.clear();
        else texto = f.AsInteger() == ContaCaixa ? std::string("-") : rtl::Format("%.5d", {f.AsInteger()});
    };
    AdicionarCampo(c, "TIPO", TFieldType::ftString, 1, "Tipo")->OnGetText = [](db::TField& f, std::string& texto,
                                                                                  bool) {
        const std::string t = rtl::Trim(f.AsString());
        texto = t == "B" ? "Bancária" : t == "C" ? "Caixa" : t == "O" ? "Outras" : "---";
    };
    AdicionarCampo(c, "NUMERO", TFieldType::ftString, 10, "Número")->OnGetText =
        [&c](db::TField& f, std::string& texto, bool) {
            // The text depends on another field of the same row: the cash desk's account shows
            // "CAIXA" whatever its NUMERO holds. The capture refers to the member dataset, not to
            // a local that ends with the constructor.
            const db::TField* conta = c.FieldByName("CONTA");
            texto = !conta->IsNull() && conta->AsInteger() == ContaCaixa ? std::string("CAIXA") : f.AsString();
        };
    AdicionarCampo(c, "NOME_BANCO", TFieldType::ftString, 30, "Banco");
    // Removed accounts, at NIVEL 0, are filtered out. Adding one again does not clash with its old
    // row, because the insert below matches on account and group and sets NIVEL back to 1.
    c.SelectSQL().SetText(
        "select cg.GRUPO\n, cg.CONTA\n, ct.TIPO\n, ct.NUMERO\n, ba.NOME NOME_BANCO\nfrom CONTA_GRUPO cg\n"
        "inner join CONTAS ct on (ct.CODIGO = cg.CONTA)\nleft join BANCOS ba on (ba.NUMBANCO = ct.NUMBANCO)\n"
        "where cg.GRUPO = :GRUPO\nand cg.NIVEL > 0");
    // Rows are never deleted: a removed account keeps its row with NIVEL 0.
    c.InsertSQL().SetText(
        "update or insert into CONTA_GRUPO (CONTA, GRUPO, NIVEL) values (:CONTA, :GRUPO, 1) matching (CONTA, GRUPO)");
    // The OLD_ parameters hold the values from before the edit, so changing account 3 to 7
    // rewrites the row of 3 instead of looking for a row of 7.
    c.ModifySQL().SetText(
        "update CONTA_GRUPO set CONTA = :CONTA, NIVEL = 1 where CONTA = :OLD_CONTA and GRUPO = :OLD_GRUPO");
    c.DeleteSQL().SetText("update CONTA_GRUPO set NIVEL = 0 where CONTA = :OLD_CONTA and GRUPO = :OLD_GRUPO");
    c.BeforePost = [this](db::TDataSet& ds) {
        ds.FieldByName("GRUPO")->SetAsString(rtl::UpperCase(TabelaPrincipal.FieldByName("CODIGO")->AsString()));
    };
    // Gives the row its group from the start; BeforePost sets it again in case the group's code
    // changes in between.
    c.OnNewRecord = [this](db::TDataSet& ds) {
        ds.FieldByName("GRUPO")->SetAsString(TabelaPrincipal.FieldByName("CODIGO")->AsString());
    };
}

std::string TDMGrupos::GetSQLPrincipal() {
    std::string sql = "select gr.CODIGO\n, gr.DESCRICAO";
    for (const auto& p : PermissoesGrupo()) sql += std::string("\n, gr.") + p.Coluna;
    // A null here reads as all six types. The literal repeats TiposSaida and must be kept equal to
    // it.
    sql += "\n, gr.LIMITE\n, gr.LIMDESCVENDA\n, coalesce(gr.TIPO_SAIDA_HABILITADO, 'VOSCPM') TIPO_SAIDA_HABILITADO\n"
           "from GRUPOS gr";
    return sql;
}

void TDMGrupos::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    // Owned by this module and opened on the same connection; AoAlterarBancoDados keeps the two in
    // step.
    FDMFuncionarios = ui::New<TDMFuncionarios>(this, FBancoDados, true);
}

void TDMGrupos::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // The pointer is null until DataModuleCreate has run, and the comparison avoids setting a
    // connection that is already in place.
    if (FDMFuncionarios && FDMFuncionarios->FBancoDados != FBancoDados) FDMFuncionarios->SetBancoDados(FBancoDados);
    // The dataset must be closed before its database is changed. It stays closed here, and
    // abrirDetalhes opens it again for the next group shown.
    if (dstContaGrupo.Active()) dstContaGrupo.Close();
    dstContaGrupo.SetDatabase(FBancoDados);
    dstContaGrupo.SetTransaction(&TRLocal);
}

void TDMGrupos::GetDataSets(TADataSets& DataSets) {
    TDMCadastro1xNQUARV::GetDataSets(DataSets);
    // Adds the accounts after the base's own datasets, so that code working through this list
    // reaches them too.
    DataSets.push_back(&dstContaGrupo);
}

bool TDMGrupos::Excluir() {
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) {
        const std::string grupo = TabelaPrincipal.FieldByName("CODIGO")->AsString();
        // The members are counted in the database, not among the rows on screen. One is enough to
        // refuse the deletion; accounts do not block it.
        const int membros = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            q.SQL().SetText("select count(*) from FUNCIONARIO_GRUPO where GRUPO = :GRUPO");
            q.ParamByName("GRUPO")->SetAsString(grupo);
            q.ExecQuery();
            return q.Fields(0)->AsInteger();
        });
        if (membros > 0) {
            ui::MessageDlg(
                "Não é possível excluir um grupo que contém usuários. Caso realmente queira excluir o grupo, "
                "remova os seus usuários tente novamente.",
                ui::mtWarning, ui::mbOK);
            return false;
        }
    }
    return TDMCadastro1xNQUARV::Excluir();
}

void TDMGrupos::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    // Everything is denied first and the two permissions granted by default are set afterwards; in
    // the opposite order this loop would reset them to 0.
    for (const auto& p : PermissoesGrupo()) DataSet.FieldByName(p.Coluna)->SetAsInteger(0);
    DataSet.FieldByName("ALTERAR_ORCAMENTO_PREVENDA")->SetAsInteger(1);
    DataSet.FieldByName("CONSULTAR_CLIENTES")->SetAsInteger(1);
    DataSet.FieldByName("LIMITE")->SetAsFloat(0);
    DataSet.FieldByName("LIMDESCVENDA")->SetAsFloat(0);
    DataSet.FieldByName("TIPO_SAIDA_HABILITADO")->SetAsString(TiposSaida);
    // Reopening the details while FGravando is set would discard member and account rows still
    // waiting to be written.
    if (!FGravando) abrirDetalhes();
}

void TDMGrupos::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // A new row is skipped because TabelaPrincipalNewRecord opens the details for it, once the
    // defaults are in place.
    if (FGravando || DataSet.State() == TDataSetState::dsInsert) return;
    abrirDetalhes();
}

// Reloads members and accounts for the current group. A new group has no code yet, but both
// datasets are opened all the same, so that rows can be added to them before the group is saved.
void TDMGrupos::abrirDetalhes() {
    const std::string grupo =
        TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("CODIGO")->AsString() : std::string();
    // Each dataset is closed before its parameter is set, because the new value takes effect only
    // when the query is opened again.
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("CODIGO")->SetAsString(grupo);
    TabelaDetalhe.Open();
    dstContaGrupo.Close();
    dstContaGrupo.ParamByName("GRUPO")->SetAsString(grupo);
    dstContaGrupo.Open();
}

void TDMGrupos::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("GRUPO")->SetAsString(TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

void TDMGrupos::validarCodigo(db::TField& campo) {
    if (campo.IsNull() || rtl::Trim(campo.AsString()).empty()) return;
    // Editing a group, its own code is no conflict.
    if (TabelaPrincipal.State() == TDataSetState::dsEdit && rtl::SameText(campo.OldValue().AsString(), campo.AsString()))
        return;
    // Refuses a code already in use. Changing only the case, as from 'a' to 'A', has already
    // returned above.
    if (!RegistroNaoExiste({"CODIGO"}, false))
        throw rtl::Exception(rtl::Format("%s '%s' já está cadastrado", {campo.DisplayLabel(), campo.AsString()}));
}

// The text of each column of the row the select finds for the code; none
// when it finds none.
std::optional<std::vector<std::string>> TDMGrupos::linhaDoCodigo(const std::string& sql, int codigo) {
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText(sql);
        // Every select passed in must name its parameter CODIGO. Callers read the result by
        // position, so the order of the selected columns matters to them.
        q.ParamByName("CODIGO")->SetAsInteger(codigo);
        q.ExecQuery();
        // The optional tells a missing row from a row whose columns are blank.
        std::optional<std::vector<std::string>> linha;
        if (!q.Eof()) {
            linha.emplace();
            for (int i = 0; i < q.FieldCount(); ++i) linha->push_back(q.Fields(i)->AsString());
        }
        return linha;
    });
}

// Accepts an employee only if the code exists in both FUNCIONARIOS and PESSOAS, is not marked 'N'
// in USUARIO and passes the duplicate check. The name is written last, so a refused code leaves
// the NOME shown before.
void TDMGrupos::validarMembro(db::TField& campo) {
    if (campo.IsNull()) return;
    const auto m = linhaDoCodigo(
        "select fu.USUARIO, pe.NOME_RAZAOSOCIAL from FUNCIONARIOS fu\n"
        "inner join PESSOAS pe on (pe.CODIGO = fu.CODIGO)\nwhere fu.CODIGO = :CODIGO",
        campo.AsInteger());
    if (!m) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {campo.DisplayLabel(), campo.AsString()}));
    if (rtl::Trim((*m)[0]) == "N")
        throw rtl::Exception(rtl::Format("Funcionário '%s' não está definido como usuário", {(*m)[1]}));
    ValidarDetalheDuplicado(campo);
    FEscrevendoNome = true;
    try {
        TabelaDetalhe.FieldByName("NOME")->SetAsString((*m)[1]);
    } catch (...) {
        // Cleared on failure too; if it stayed set, typed names would no longer start a search.
        FEscrevendoNome = false;
        throw;
    }
    FEscrevendoNome = false;
}

void TDMGrupos::PesquisarFuncionario() {
    if (!EmEdicao() || !FDMFuncionarios) return;
    // Nothing is changed when the search returns false or leaves the module without a record.
    if (!FDMFuncionarios->Pesquisar(false) || !ModuloTemRegistro(FDMFuncionarios)) return;
    if (!db::InEditModes(TabelaDetalhe.State())) {
        // An empty list gets a new row; otherwise the chosen employee replaces the one in the
        // current row. A row already being edited is used as it is.
        if (TabelaDetalhe.IsEmpty())
            TabelaDetalhe.Append();
        else
            TabelaDetalhe.Edit();
    }
    TabelaDetalhe.FieldByName("FUNCIONARIO")->SetAsInteger(FDMFuncionarios->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// Looks the account up and copies its type, number and bank name for display; none of the three is
// written to CONTA_GRUPO. The left join lets an account without a matching bank through, with the
// bank name blank.
void TDMGrupos::validarConta(db::TField& campo) {
    if (campo.IsNull()) return;
    const auto c = linhaDoCodigo(
        "select ct.TIPO, ct.NUMERO, ba.NOME from CONTAS ct\n"
        "left join BANCOS ba on (ba.NUMBANCO = ct.NUMBANCO)\nwhere ct.CODIGO = :CODIGO",
        campo.AsInteger());
    if (!c) throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {campo.DisplayLabel(), campo.AsString()}));
    dstContaGrupo.FieldByName("TIPO")->SetAsString((*c)[0]);
    dstContaGrupo.FieldByName("NUMERO")->SetAsString((*c)[1]);
    dstContaGrupo.FieldByName("NOME_BANCO")->SetAsString((*c)[2]);
}

std::string TDMGrupos::TiposSaidaHabilitados() {
    const db::TField* f = TabelaPrincipal.FieldByName("TIPO_SAIDA_HABILITADO");
    // Null means no restriction was recorded, so all six letters are returned.
    return f->IsNull() ? std::string(TiposSaida) : f->AsString();
}

void TDMGrupos::SetTiposSaidaHabilitados(const std::string& letras) {
    std::string r;
    // Walking TiposSaida instead of the argument fixes the order and drops repeated or unknown
    // letters: "PXVV" is written as "VP".
    for (const char* t = TiposSaida; *t; ++t)
        if (letras.find(*t) != std::string::npos) r += *t;
    TabelaPrincipal.FieldByName("TIPO_SAIDA_HABILITADO")->SetAsString(r);
}

}  // namespace quarv
