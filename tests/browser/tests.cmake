# How a page script's file becomes the text the plug-in embeds (cmake/page_script_text.cmake).
add_test(NAME page_script_text COMMAND ${CMAKE_COMMAND} -DWORK=${CMAKE_BINARY_DIR}/page-script-text
         -P ${CMAKE_CURRENT_LIST_DIR}/page_script_text_test.cmake)
