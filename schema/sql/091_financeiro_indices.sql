/* The latest receipt date of all titles, read at every receipt whose date the
   user types: the engine takes a maximum from a descending index only. */
create descending index IX_RECEBIMENTOS_DATAREC_DESC on RECEBIMENTOS (DATAREC);
