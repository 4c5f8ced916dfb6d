// The side rows of an order that the sale keeps besides its items and
// payments: the scheduled executions of its periodic services, its
// service-order row and object, the executor and team commission rows, the
// exchanges linked to it, its fiscal notes and the deliveries of its items.
// They open with the order and are saved with it in the module's one
// transaction.
#include <string>
#include <vector>

#include "business/sales/VendasDados.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"

namespace quarv {

using db::TFieldType;

namespace {

// The code texts of the delivery list; other values show nothing.
std::string textoCodigo(const db::TField& f, const std::vector<std::string>& textos) {
    // Null is answered on its own because code 0 is a real entry. With the delivery types, 0 gives
    // "Retirada" and 1 "Transporte", while 2 and -1 give an empty text. The negative test also
    // keeps the cast below from turning -1 into a huge index.
    if (f.IsNull()) return {};
    const int v = f.AsInteger();
    if (v < 0 || v >= static_cast<int>(textos.size())) return {};
    return textos[static_cast<size_t>(v)];
}

}  // namespace

// Only prepares the datasets; abrirLaterais opens them for an order. Each SELECT set here takes
// the order's number as :NUMERO, so a statement changed here must keep that parameter.
void TDMVendas::criarCamposLaterais() {
    // With cached updates a posted row stays in memory until the updates are applied, and the
    // shared TRLocal makes these rows commit or roll back together.
    for (db::TIBDataSet* ds : {&dstAgendaServicos, &dstOS, &dstObjetoOS, &dstItensVendaComissao, &TBTrocas, &dstNF}) {
        ds->SetTransaction(&TRLocal);
        // Without DMDados no database is assigned, but the fields and statements are still set up.
        if (DMDados) ds->SetDatabase(&DMDados->BDDados);
        ds->SetCachedUpdates(true);
    }
    // The deliveries stay out of the loop above: they are a plain query without cached updates or
    // update statements, so the sale only reads them.
    QyEntregas.SetTransaction(&TRLocal);
    if (DMDados) QyEntregas.SetDatabase(&DMDados->BDDados);
    dstAgendaServicos.Name = "dstAgendaServicos";
    dstOS.Name = "dstOS";
    dstObjetoOS.Name = "dstObjetoOS";
    dstItensVendaComissao.Name = "dstItensVendaComissao";
    TBTrocas.Name = "TBTrocas";
    dstNF.Name = "dstNF";

    db::TIBDataSet& ag = dstAgendaServicos;
    AdicionarCampo(ag, "ID", TFieldType::ftInteger, 0, "#", 1);
    AdicionarCampo(ag, "DATA", TFieldType::ftDate, 0, "Data");
    AdicionarCampo(ag, "SITUACAO", TFieldType::ftInteger, 0, "Situação");
    AdicionarCampo(ag, "OBJETO_ID", TFieldType::ftInteger, 0, "Objeto");
    AdicionarCampo(ag, "CLIENTE", TFieldType::ftInteger, 0, "Cliente");
    AdicionarCampo(ag, "SERVICO", TFieldType::ftString, 16, "Serviço");
    AdicionarCampo(ag, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    AdicionarCampo(ag, "NUMERO_VENDA", TFieldType::ftInteger, 0, "Nº pedido");
    // An execution belongs to the order when one of its items points to it through
    // AGENDA_SERVICOS_ID. NUMERO_VENDA is not looked at, so a row that has only that number filled
    // in does not appear.
    ag.SelectSQL().SetText(
        "select AG.ID, AG.DATA, AG.SITUACAO, AG.OBJETO_ID, AG.CLIENTE, AG.SERVICO, AG.OBSERVACOES, AG.NUMERO_VENDA\n"
        "from AGENDA_SERVICOS AG\n"
        "where AG.ID in (select IT.AGENDA_SERVICOS_ID from ITVENDA IT where IT.NUMERO = :NUMERO)\n"
        "order by AG.ID");
    DefinirSQLAtualizacao(ag, "AGENDA_SERVICOS",
                          {"ID", "DATA", "SITUACAO", "OBJETO_ID", "CLIENTE", "SERVICO", "OBSERVACOES", "NUMERO_VENDA"},
                          {"ID"});
    // A new execution takes its ID from this generator.
    ag.GeneratorField.Generator = "GEN_AGENDA_SERVICOS_ID";
    ag.GeneratorField.Field = "ID";

    db::TIBDataSet& os = dstOS;
    AdicionarCampo(os, "NUMERO", TFieldType::ftInteger, 0, "Nº pedido", 1);
    AdicionarCampo(os, "OBJETO_ID", TFieldType::ftInteger, 0, "Objeto");
    // Only the display is padded: 1234.5 shows as 0001234.5 and the field keeps the number.
    AdicionarCampo(os, "ODOMETRO", TFieldType::ftFloat, 0, "Odômetro")->DisplayFormat = "0000000.0";
    AdicionarCampo(os, "PROPRIETARIO", TFieldType::ftString, 60, "Proprietário");
    AdicionarCampo(os, "RESPCONS", TFieldType::ftString, 60, "Responsável pelo conserto");
    AdicionarCampo(os, "BOX_RAPIDO", TFieldType::ftInteger, 0, "Box rápido");
    AdicionarCampo(os, "SITUACAO", TFieldType::ftInteger, 0, "Situação");
    AdicionarCampo(os, "DATA_ABERTURA", TFieldType::ftDate, 0, "Abertura");
    AdicionarCampo(os, "HORA_ABERTURA", TFieldType::ftTime, 0, "Hora de abertura");
    AdicionarCampo(os, "DATA_ENCERRAMENTO", TFieldType::ftDate, 0, "Encerramento");
    AdicionarCampo(os, "HORA_ENCERRAMENTO", TFieldType::ftTime, 0, "Hora de encerramento");
    // This field and the next three come from OBJETO_OS through the join. They are read-only and
    // absent from the update list below; the object's own data is written by dstObjetoOS.
    AdicionarCampo(os, "DESCRICAO", TFieldType::ftString, 100, "Objeto")->ReadOnly = true;
    AdicionarCampo(os, "NUMERO_SERIE", TFieldType::ftString, 40, "Identificação")->ReadOnly = true;
    AdicionarCampo(os, "MARCA", TFieldType::ftString, 40, "Marca")->ReadOnly = true;
    AdicionarCampo(os, "MODELO", TFieldType::ftString, 40, "Modelo")->ReadOnly = true;
    // The left join keeps the service-order row even when OBJETO_ID is null or finds no object.
    os.SelectSQL().SetText(
        "select OS.NUMERO, OS.OBJETO_ID, OS.ODOMETRO, OS.PROPRIETARIO, OS.RESPCONS, OS.BOX_RAPIDO, OS.SITUACAO,\n"
        " OS.DATA_ABERTURA, OS.HORA_ABERTURA, OS.DATA_ENCERRAMENTO, OS.HORA_ENCERRAMENTO,\n"
        " OB.DESCRICAO, OB.NUMERO_SERIE, OB.MARCA, OB.MODELO\n"
        "from ORDSERV OS left join OBJETO_OS OB on OB.ID = OS.OBJETO_ID\n"
        "where OS.NUMERO = :NUMERO");
    DefinirSQLAtualizacao(os, "ORDSERV",
                          {"NUMERO", "OBJETO_ID", "ODOMETRO", "PROPRIETARIO", "RESPCONS", "BOX_RAPIDO", "SITUACAO",
                           "DATA_ABERTURA", "HORA_ABERTURA", "DATA_ENCERRAMENTO", "HORA_ENCERRAMENTO"},
                          {"NUMERO"});

    db::TIBDataSet& ob = dstObjetoOS;
    AdicionarCampo(ob, "ID", TFieldType::ftInteger, 0, "#", 1);
    AdicionarCampo(ob, "DESCRICAO", TFieldType::ftString, 100, "Descrição");
    AdicionarCampo(ob, "NUMERO_SERIE", TFieldType::ftString, 40, "Identificação");
    AdicionarCampo(ob, "MARCA", TFieldType::ftString, 40, "Marca");
    AdicionarCampo(ob, "MODELO", TFieldType::ftString, 40, "Modelo");
    AdicionarCampo(ob, "CLIENTE", TFieldType::ftInteger, 0, "Cliente");
    // The object is reached through the stored ORDSERV row, so this finds nothing while that row
    // has not been written.
    ob.SelectSQL().SetText(
        "select OB.ID, OB.DESCRICAO, OB.NUMERO_SERIE, OB.MARCA, OB.MODELO, OB.CLIENTE from OBJETO_OS OB\n"
        "where OB.ID in (select OS.OBJETO_ID from ORDSERV OS where OS.NUMERO = :NUMERO)");
    // The InsertSQL below is set after this call so that it is the statement left in force for new
    // rows.
    DefinirSQLAtualizacao(ob, "OBJETO_OS", {"ID", "DESCRICAO", "NUMERO_SERIE", "MARCA", "MODELO", "CLIENTE"}, {"ID"});
    // An object already stored is updated, never duplicated.
    ob.InsertSQL().SetText(
        "update or insert into OBJETO_OS (ID, DESCRICAO, NUMERO_SERIE, MARCA, MODELO, CLIENTE)\n"
        "values (:ID, :DESCRICAO, :NUMERO_SERIE, :MARCA, :MODELO, :CLIENTE) matching (ID)");
    ob.GeneratorField.Generator = "GEN_OBJETO_OS_ID";
    ob.GeneratorField.Field = "ID";

    db::TIBDataSet& ic = dstItensVendaComissao;
    AdicionarCampo(ic, "NUMERO", TFieldType::ftInteger, 0, "Nº pedido", 1);
    AdicionarCampo(ic, "ITEM", TFieldType::ftInteger, 0, "Item", 1);
    AdicionarCampo(ic, "FUNCIONARIO", TFieldType::ftInteger, 0, "Funcionário", 1);
    // The name is joined from PESSOAS for display and is not in the update list, so a change to it
    // here is not stored.
    AdicionarCampo(ic, "NOME_FUNCIONARIO", TFieldType::ftString, 120, "Nome");
    AdicionarCampo(ic, "TIPO", TFieldType::ftInteger, 0, "Tipo");
    AdicionarCampo(ic, "COMISSAO", TFieldType::ftFloat, 0, "Comissão %");
    // EXCLUIR is no column of the table: the SELECT starts it at 'N' on every row and the update
    // list leaves it out. A mark set in it lives only in the open dataset.
    AdicionarCampo(ic, "EXCLUIR", TFieldType::ftFixedChar, 1, "Excluir");
    ic.SelectSQL().SetText(
        "select IC.NUMERO, IC.ITEM, IC.FUNCIONARIO, PE.NOME_RAZAOSOCIAL NOME_FUNCIONARIO, IC.TIPO, IC.COMISSAO,\n"
        " cast('N' as char(1)) EXCLUIR\n"
        "from ITVENDA_COMISSAO IC left join PESSOAS PE on PE.CODIGO = IC.FUNCIONARIO\n"
        "where IC.NUMERO = :NUMERO\n"
        "order by IC.ITEM, IC.FUNCIONARIO");
    // It takes all three columns to find one row, since an item may have several employees and an
    // employee several items.
    DefinirSQLAtualizacao(ic, "ITVENDA_COMISSAO", {"NUMERO", "ITEM", "FUNCIONARIO", "TIPO", "COMISSAO"},
                          {"NUMERO", "ITEM", "FUNCIONARIO"});

    db::TIBDataSet& tr = TBTrocas;
    AdicionarCampo(tr, "NUMERO", TFieldType::ftInteger, 0, "Nº troca", 1);
    AdicionarCampo(tr, "DATA", TFieldType::ftDate, 0, "Data");
    AdicionarCampo(tr, "CLIENTE", TFieldType::ftInteger, 0, "Cliente");
    AdicionarCampo(tr, "SITUACAO", TFieldType::ftFixedChar, 1, "Situação");
    AdicionarCampo(tr, "VALORTOTAL", TFieldType::ftBCD, 4, "Valor R$");
    AdicionarCampo(tr, "PEDIDO", TFieldType::ftInteger, 0, "Pedido");
    // Here :NUMERO is the order's number, compared with PEDIDO, while the NUMERO field of the rows
    // is the exchange's own.
    tr.SelectSQL().SetText(
        "select T.NUMERO, T.DATA, T.CLIENTE, T.SITUACAO, T.VALORTOTAL, T.PEDIDO from TROCAS T\n"
        "where T.PEDIDO = :NUMERO order by T.NUMERO");
    // The exchange is its own register's: the sale only links and releases it.
    tr.ModifySQL().SetText("update TROCAS set PEDIDO = :PEDIDO, SITUACAO = :SITUACAO where NUMERO = :OLD_NUMERO");
    // In this statement :NUMERO is the exchange's number, unlike in the SELECT above. The row can
    // therefore be read again even after its PEDIDO has changed and the SELECT would no longer
    // find it.
    tr.RefreshSQL().SetText(
        "select T.NUMERO, T.DATA, T.CLIENTE, T.SITUACAO, T.VALORTOTAL, T.PEDIDO from TROCAS T where T.NUMERO = :NUMERO");

    db::TIBDataSet& nf = dstNF;
    AdicionarCampo(nf, "NUMERO", TFieldType::ftInteger, 0, "Nº pedido", 1);
    AdicionarCampo(nf, "ID_NOTAFISCAL", TFieldType::ftInteger, 0, "Nota fiscal", 1);
    // VENDAS and the fiscal notes both number their rows with NUMERO, so the note's number gets
    // the alias NUMERO_NOTA and NUMERO stays the order's.
    AdicionarCampo(nf, "NUMERO_NOTA", TFieldType::ftInteger, 0, "Nº nota")->ReadOnly = true;
    AdicionarCampo(nf, "SERIE", TFieldType::ftString, 4, "Série")->ReadOnly = true;
    AdicionarCampo(nf, "MODELO", TFieldType::ftString, 3, "Modelo")->ReadOnly = true;
    AdicionarCampo(nf, "SITUACAO", TFieldType::ftInteger, 0, "Situação")->ReadOnly = true;
    nf.SelectSQL().SetText(
        "select VN.NUMERO, VN.ID_NOTAFISCAL, N.NUMERO NUMERO_NOTA, N.SERIE, N.MODELO, N.SITUACAO\n"
        "from VENDAS_NOTASFISCAIS VN left join NOTASFISCAIS N on N.ID_NOTAFISCAL = VN.ID_NOTAFISCAL\n"
        "where VN.NUMERO = :NUMERO order by VN.ID_NOTAFISCAL");
    // Only the link between order and note is written. The note's number, series, model and
    // situation are read through the join and stay out of the list.
    DefinirSQLAtualizacao(nf, "VENDAS_NOTASFISCAIS", {"NUMERO", "ID_NOTAFISCAL"}, {"NUMERO", "ID_NOTAFISCAL"});

    // The exists test lists a delivery once however many items of the order it carries: three
    // items in one delivery still give one row, where a join would give three. The registered
    // person's name comes first, and the name kept on the delivery serves when there is none.
    QyEntregas.SQL().SetText(
        "select E.ID, E.TIPO, E.DATAHORA_EMISSAO, E.SITUACAO, E.DESTINATARIO,\n"
        " coalesce(PE.NOME_RAZAOSOCIAL, E.NOME_DESTINATARIO) NOME_DESTINATARIO, E.DATAHORA_ENTREGA,\n"
        " E.MOTIVO_NAO_ENTREGA, E.MOTIVO_OUTROS\n"
        "from ENTREGA E left join PESSOAS PE on PE.CODIGO = E.DESTINATARIO\n"
        "where exists(select 1 from ITEM_ENTREGA IE where IE.ID = E.ID and IE.NUMERO_VENDA = :NUMERO)\n"
        "order by E.ID");
    criarTrocasVenda();
    criarCamposOS();
    // No fields are added to this query beforehand, unlike the datasets above, so labels and texts
    // are put on the fields found once it is open, and again at each opening.
    QyEntregas.AfterOpen = [](db::TDataSet& d) {
        // The list is moved into the handler because OnGetText runs whenever a value is shown,
        // long after this function has returned. A reference to the parameter would be dangling by
        // then. A field missing from the query is skipped.
        auto texto = [&](const char* campo, std::vector<std::string> textos) {
            if (db::TField* f = d.FindField(campo))
                f->OnGetText = [textos = std::move(textos)](db::TField& c, std::string& t, bool) {
                    t = textoCodigo(c, textos);
                };
        };
        for (const auto& [campo, rotulo] :
             {std::pair{"TIPO", "Tipo"}, std::pair{"DATAHORA_EMISSAO", "Emissão"}, std::pair{"SITUACAO", "Situação"},
              std::pair{"DESTINATARIO", "Destinatário"}, std::pair{"NOME_DESTINATARIO", "Nome do destinatário"},
              std::pair{"DATAHORA_ENTREGA", "Entrega"}, std::pair{"MOTIVO_NAO_ENTREGA", "Motivo"},
              std::pair{"MOTIVO_OUTROS", "Outros"}})
            if (db::TField* f = d.FindField(campo)) f->SetDisplayLabel(rotulo);
        // The position in each list is the stored code, so SITUACAO 2 shows "Não entregue" and 4
        // shows nothing. A text inserted in the middle would shift the meaning of all codes after
        // it; only the end is free.
        texto("TIPO", {"Retirada", "Transporte"});
        texto("SITUACAO", {"Em entrega", "Entregue", "Não entregue", "Agendada"});
        texto("MOTIVO_NAO_ENTREGA", {"Mudou-se", "Recusado", "Ausente", "Não procurado", "Endereço insuficiente",
                                     "Não existe o número", "Falecido", "Desconhecido", "Outros"});
    };
}

// Reads the order's number from the header, so the header must already stand on the order wanted.
// It is run again for another order, as each dataset is closed before it is reopened.
void TDMVendas::abrirLaterais() {
    const int numero = Cab("NUMERO").AsInteger();
    // The service-order row and object have their own opening method, as do the deliveries at the
    // end, so the loop covers only the other four datasets.
    AbrirOS();
    for (db::TIBDataSet* ds : {&dstAgendaServicos, &dstItensVendaComissao, &TBTrocas, &dstNF}) {
        // A dataset left open would keep the previous order's rows, since a new parameter value
        // takes effect only at the next opening.
        ds->Close();
        ds->ParamByName("NUMERO")->SetAsInteger(numero);
        ds->Open();
    }
    // This comes after the loop, when TBTrocas already holds the exchanges linked to this order.
    CarregarTrocas();
    AbrirEntregas();
}

}  // namespace quarv
