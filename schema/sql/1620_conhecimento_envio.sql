/* The signed CT-e as it went out to the authority, committed on its row
   before the sending and kept until the authority's answer is recorded: a
   sending whose answer was lost (a dropped connection, a time-out, a program
   stopped while waiting) leaves the document the authority may hold, so that
   the query, or the next sending, settles it by that document whatever was
   edited on the row since. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CONHECIMENTO', 'CTE_XML_ENVIO', 'blob sub_type text';
